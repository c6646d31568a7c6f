// Bodies of about a megabyte on which a renderer, a sanitiser or a pattern on the page's thread once held the window
// for seconds to minutes, each one paragraph, for the real-window test and for make bench. Each ends with a line of
// its own, which the preview shows once it has caught up. Their lines are at most some kilobytes long: the text area
// itself takes seconds to wrap a line of a megabyte without a break opportunity, whatever the page does.
const MB = 1_000_000
const fill = (unit, length = MB) => unit.repeat(Math.ceil(length / unit.length)).slice(0, length)
const addresses = () => {
  let line = 'Send to: '
  for (let index = 0; line.length < MB; index++) line += `user${index}@example.com, `
  return line
}
const backtickRuns = () => {
  let line = ''
  for (let run = 1; line.length < 20_000; run++) line += `a${'`'.repeat(run)}`
  return fill(`${line}\n`)
}

export const BODIES = {
  // The floor: prose as a user writes it, of the same size.
  'plain prose': fill('Some words about {{ topic }}, in a paragraph of prose.\n'),
  'a@b runs': fill(`${'a@b'.repeat(2_000)}\n`),
  'a line of addresses': addresses(),
  'nested divs': `${'<div>'.repeat(95_000)}x${'</div>'.repeat(95_000)}`,
  'bold, italic and blanks': fill('**_* '),
  'underscore openers': `a${fill(' _a_b')}`,
  'lines opening strong emphasis': fill(`${'__a'.repeat(33)}_\n`),
  'an if and blanks': `{% if${fill(' ')}x`,
  'runs of backticks': backtickRuns(),
}
export const LAST = 'Write about {{ topic }}.'
export const body = (shape) => `${BODIES[shape]}\n\n${LAST}`
export const file = (shape) => `---\nname: "${shape}"\ninputs:\n  topic:\n    type: string\n---\n\n${body(shape)}`
