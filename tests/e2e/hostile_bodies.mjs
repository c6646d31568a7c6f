// Bodies of about a megabyte on which a renderer, a sanitiser or a pattern on the page's thread once held the window
// for seconds to minutes, each one paragraph, for the real-window test and for make bench. Each ends with a line of
// its own, which the preview shows once it has caught up.
const MB = 1_000_000
const fill = (unit, length = MB) => unit.repeat(Math.ceil(length / unit.length)).slice(0, length)
// A megabyte of lines of `line`, for runs without a break opportunity. A single megabyte line of them is a case of its
// own: a bare text area lays it out as fast as prose, but the page around it held the window for tens of seconds.
const lines = (line) => fill(`${line}\n`)
const run = (unit, width = 2_000) => fill(unit, width)
const addresses = () => {
  let line = 'Send to: '
  for (let index = 0; line.length < MB; index++) line += `user${index}@example.com, `
  return line
}
const backtickRuns = () => {
  let line = ''
  for (let count = 1; line.length < 20_000; count++) line += `a${'`'.repeat(count)}`
  return lines(line)
}

export const BODIES = {
  // The reference: prose as a user writes it, of the same size.
  'plain prose': fill('Some words about {{ topic }}, in a paragraph of prose.\n'),
  'a@b runs': lines(run('a@b')),
  'a line of addresses': addresses(),
  'nested divs': `${'<div>'.repeat(95_000)}x${'</div>'.repeat(95_000)}`,
  'angle brackets': lines(run('<')),
  'unclosed tags': fill('<a href="x" <b title=\'y\' '),
  'bold, italic and blanks': fill('**_* '),
  'underscore openers': `a${fill(' _a_b')}`,
  'lines opening strong emphasis': lines(`${'__a'.repeat(33)}_`),
  'asterisks hidden in a link text': lines(`[${run('*')}](<b) a*`),
  'block markers without their label end': lines(`${run('%%BLOCK_ACTIVE_START%%')}\n%%BLOCK_LABEL_END%%`),
  'an if and blanks': `{% if${fill(' ')}x`,
  'runs of backticks': backtickRuns(),
}
export const LAST = 'Write about {{ topic }}.'
export const body = (shape) => `${BODIES[shape]}\n\n${LAST}`
export const file = (shape) => `---\nname: "${shape}"\ninputs:\n  topic:\n    type: string\n---\n\n${body(shape)}`

// A trivial script, run every 100 ms while `work` runs: the longest any of them waited for the page. A script the
// driver gives up on fails the caller, once `work` has ended, so that the app can still be stopped.
export async function longestWait(browser, work) {
  let running = true
  let longest = 0
  let failure
  const sampling = (async () => {
    while (running) {
      const started = performance.now()
      await browser.execute(() => 1)
      longest = Math.max(longest, performance.now() - started)
      await new Promise((resolve) => setTimeout(resolve, 100))
    }
  })().catch((error) => (failure = error))
  try {
    await work()
  } finally {
    running = false
    await sampling
  }
  if (failure) throw failure
  return longest
}
