import assert from 'node:assert/strict'
import { describe, it } from 'node:test'
import { appForTests, clickShown, focusAppWindow, xdotoolOn } from './harness.mjs'
import { rowStartingWith } from './sidebar.mjs'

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

// Bodies of about a megabyte on which a renderer, a sanitiser or a pattern on the page's thread once held the window
// for seconds to minutes, each one paragraph. Each ends with a line of its own, which the preview shows once it has
// caught up. Their lines are at most some kilobytes long: the text area itself takes seconds to wrap a line of a
// megabyte without a break opportunity, whatever the page does.
const BODIES = {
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
const LAST = 'Write about {{ topic }}.'
const body = (shape) => `${BODIES[shape]}\n\n${LAST}`
const file = (shape) => `---\nname: "${shape}"\ninputs:\n  topic:\n    type: string\n---\n\n${body(shape)}`

const run = appForTests({
  library: { hostile: Object.fromEntries(Object.keys(BODIES).map((shape, index) => [`body-${index}`, file(shape)])) },
})

// A trivial script, run every 100 ms while `work` runs: the longest any of them waited for the page.
async function longestWait(browser, work) {
  let running = true
  let longest = 0
  const sampling = (async () => {
    while (running) {
      const started = performance.now()
      await browser.execute(() => 1)
      longest = Math.max(longest, performance.now() - started)
      await new Promise((resolve) => setTimeout(resolve, 100))
    }
  })()
  try {
    await work()
  } finally {
    running = false
    await sampling
  }
  return longest
}

const textareaValue = (browser) => browser.execute(() => document.querySelector('.template-textarea textarea')?.value ?? null)

// The preview renders as far as it is scrolled: scrolled to its end until it shows the last line.
const previewShows = (browser, text) =>
  browser.execute((text) => {
    const preview = document.querySelector('[data-preview]')
    if (!preview) return false
    preview.parentElement.scrollTop = preview.parentElement.scrollHeight
    return preview.textContent.includes(text)
  }, text)

describe('templates of a megabyte of hostile text, in the real window', () => {
  it('keep the page answering as prose of their size does while each is opened and typed into, and the preview shows it', async () => {
    const { browser, xvfb } = run
    await clickShown(browser, '//button[.//*[normalize-space()="hostile"]]')
    focusAppWindow(xvfb.display)
    const waits = {}
    for (const shape of Object.keys(BODIES)) {
      const text = body(shape)
      waits[shape] = await longestWait(browser, async () => {
        await clickShown(browser, rowStartingWith(shape))
        await browser.waitUntil(async () => (await textareaValue(browser))?.length === text.length, { timeoutMsg: `${shape}: never opened` })
        await browser.execute(() => {
          const area = document.querySelector('.template-textarea textarea')
          area.focus()
          area.setSelectionRange(area.value.length, area.value.length)
        })
        xdotoolOn(xvfb.display, 'type', '!')
        await browser.waitUntil(async () => (await textareaValue(browser))?.endsWith('.!'), { timeoutMsg: `${shape}: the key never arrived` })
        await browser.waitUntil(() => previewShows(browser, `${LAST}!`), { timeoutMsg: `${shape}: the preview never showed the end` })
        // Back to the text as loaded, so the next template opens without the unsaved-changes question.
        await browser.execute((original) => {
          const area = document.querySelector('.template-textarea textarea')
          area.value = original
          area.dispatchEvent(new InputEvent('input', { bubbles: true }))
        }, text)
        await browser.waitUntil(async () => !(await (await browser.$('[data-unsaved]')).isExisting()))
      })
    }
    console.log('longest waits (ms):', JSON.stringify(Object.fromEntries(Object.entries(waits).map(([shape, ms]) => [shape, Math.round(ms)]))))
    // Opening a megabyte of prose holds the page for a while on a loaded machine; beyond that, each body may hold it
    // for far less than the freezes of tens of seconds they once caused.
    const floor = waits['plain prose']
    const slow = Object.entries(waits).filter(([, wait]) => wait > floor + 2_000)
    assert.deepEqual(slow, [], JSON.stringify(waits))
  })
})
