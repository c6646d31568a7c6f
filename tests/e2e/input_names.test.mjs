import assert from 'node:assert/strict'
import { readdirSync, readFileSync } from 'node:fs'
import { join } from 'node:path'
import { describe, it } from 'node:test'
import { appForTests, clickShown, screenshotBothThemes, shownElement, waitFor } from './harness.mjs'
import { button, dialogButton } from './selectors.mjs'

// Input names that plain object keys reorder ("10" would come first) or drop ("__proto__"). None is a placeholder
// of the text, so nothing but the stored order decides where each one goes.
const TEMPLATE = `---
name: "Names"
inputs:
  b:
    type: string
    default: "bee"
  10:
    type: string
    default: "ten"
  __proto__:
    type: string
    default: "proto"
---

Plain text.`

let browser

const run = appForTests({ library: { work: { names: TEMPLATE } } }, () => {
  browser = run.browser
})

const folder = () => join(run.library.root, 'work', 'names')
const templateFile = () => readFileSync(join(folder(), 'template.md'), 'utf8')

const shown = (selector) => shownElement(browser, selector)
const click = (selector) => clickShown(browser, selector)
const clickButton = (text) => click(button(text))

// The names in the order the page shows them, read from the attributes that name each item or field.
const listed = (selector, attribute) =>
  browser.execute((selector, attribute) => [...document.querySelectorAll(selector)].map((e) => e.getAttribute(attribute)), selector, attribute)

// The input names under "inputs:" (or the value names under "sample:") of a front matter, in file order.
function namesUnder(text, section) {
  const block = text.split(`\n${section}:\n`)[1]?.split(/\n(?! )/)[0] ?? ''
  return [...block.matchAll(/^ {2}"?([^\s":]+)"?:/gm)].map((match) => match[1])
}

const shoot = (name) => screenshotBothThemes(browser, name, { backToLight: true })

describe('input names that object keys reorder or drop, in the real window', () => {
  it('opens, edits and saves a template with inputs b, 10 and __proto__, keeping all three in order', async () => {
    await click('//button[.//*[normalize-space()="work"]]')
    await click('//button[.//*[normalize-space()="Names"]]')
    await shown('[data-input="__proto__"]')
    assert.deepEqual(await listed('[data-input]', 'data-input'), ['b', '10', '__proto__'])
    await shoot('input-names-panel')

    const area = await shown('textarea')
    await area.click()
    await browser.execute(() => {
      const text = document.querySelector('textarea')
      text.setSelectionRange(text.value.length, text.value.length)
    })
    await browser.keys('!')
    await shown('[data-unsaved]')
    await browser.keys(['Control', 's'])
    await browser.waitUntil(async () => !(await (await browser.$('[data-unsaved]')).isExisting()))

    const saved = await waitFor(() => (templateFile().endsWith('Plain text.!') ? templateFile() : null), 'the saved text')
    assert.deepEqual(namesUnder(saved, 'inputs'), ['b', '10', '__proto__'])
    for (const value of ['bee', 'ten', 'proto']) assert.match(saved, new RegExp(`default: "${value}"`))
  })

  it('shows the same order in a variation form and stores its values in that order', async () => {
    await clickButton('Variations')
    await clickButton('Create Variation')
    await shown('[id="__proto__"]')
    assert.deepEqual(await listed('[data-variation-view] label[for]', 'for'), ['b', '10', '__proto__'])
    assert.equal(await (await browser.$('[id="__proto__"]')).getValue(), 'proto')
    await shoot('input-names-form')

    await clickButton('Save')
    const name = await shown('#instance-name')
    await name.setValue('Kept')
    await click(dialogButton('Save'))
    const file = await waitFor(() => readdirSync(folder()).find((entry) => entry === 'kept.md'), 'the variation file')
    const stored = readFileSync(join(folder(), file), 'utf8')
    assert.deepEqual(namesUnder(stored, 'sample'), ['b', '10', '__proto__'])
    assert.deepEqual(namesUnder(stored, 'inputs'), ['b', '10', '__proto__'])
  })
})
