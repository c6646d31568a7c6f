import assert from 'node:assert/strict'
import { describe, it } from 'node:test'
import { appForTests, clickShown, screenshotBothThemes, shownElement } from './harness.mjs'
import { rowStartingWith } from './sidebar.mjs'

const MiB = 1024 * 1024

// A template file of exactly `bytes` bytes whose inputs have names a JSON object would reorder or drop, and whose body
// is full of what its JSON text escapes: line breaks, quotes and backslashes.
function templateFile(name, bytes) {
  const front =
    `---\nname: "${name}"\ninputs:\n  topic:\n    type: string\n  10:\n    type: string\n    default: "ten"\n` +
    `  __proto__:\n    type: string\n    default: "proto"\n---\n\n`
  const line = 'A "quoted" line about {{ topic }} with a \\ backslash.\n'
  const length = bytes - front.length
  const body = `${line.repeat(Math.ceil(length / line.length)).slice(0, length - 1)}.`
  return { file: front + body, body }
}

const big = { 'one-mb': templateFile('One MB', 1.1 * MiB) }

let browser

const run = appForTests(
  { library: { big: Object.fromEntries(Object.entries(big).map(([id, { file }]) => [id, file])) } },
  () => {
    browser = run.browser
  },
)

// Opens the template of the row and waits until its text area holds the whole body.
async function open(rowName, body) {
  await clickShown(browser, rowStartingWith(rowName))
  await browser.waitUntil(
    () => browser.execute((length) => document.querySelector('.template-textarea textarea')?.value.length === length, body.length),
    { timeoutMsg: `${rowName} never showed its ${body.length} characters` },
  )
  const ends = await browser.execute(() => {
    const text = document.querySelector('.template-textarea textarea').value
    return [text.slice(0, 60), text.slice(-60)]
  })
  assert.deepEqual(ends, [body.slice(0, 60), body.slice(-60)])
  await shownElement(browser, '[data-input="__proto__"]')
  const names = await browser.execute(() => [...document.querySelectorAll('[data-input]')].map((e) => e.getAttribute('data-input')))
  assert.deepEqual(names, ['topic', '10', '__proto__'])
}

describe('a template of a megabyte, in the real window', () => {
  it('opens a 1.1 MB template with its text and its inputs 10 and __proto__ in order', async () => {
    await clickShown(browser, rowStartingWith('big'))
    await open('One MB', big['one-mb'].body)
    await screenshotBothThemes(browser, 'big-template', { backToLight: true })
  })
})
