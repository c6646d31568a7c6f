import assert from 'node:assert/strict'
import { describe, it } from 'node:test'
import { appForTests, clickShown, focusAppWindow, screenPoint, xdotoolOn } from './harness.mjs'
import { rowStartingWith } from './sidebar.mjs'

// About 200 KB of sections, each with a placeholder: a template whose preview, overlay and inputs all take a while.
const sections = Array.from({ length: 1_700 }, (_, index) => `## Section ${index}\n\nA paragraph for {{ who }} with some words.\n`)
const BIG = `---\nname: "Big"\ninputs:\n  who:\n    type: string\n---\n\n${sections.join('\n').padEnd(200_000, '.')}`
const SMALL = '---\nname: "Small"\n---\n\nOne line.'

const run = appForTests({ library: { work: { big: BIG, small: SMALL } } })

const textareaValue = (browser) => browser.execute(() => document.querySelector('.template-textarea textarea')?.value ?? null)

describe('opening a long template and typing at once', () => {
  it('keeps the first key typed with real keys right after the text shows', async () => {
    const { browser, xvfb } = run
    const body = BIG.slice(BIG.indexOf('---\n\n') + 5)
    await clickShown(browser, '//button[.//*[normalize-space()="work"]]')
    focusAppWindow(xvfb.display)
    for (const [round, wait] of [800, 1_300, 1_800, 2_500].entries()) {
      await clickShown(browser, rowStartingWith('Small'))
      await browser.waitUntil(async () => (await textareaValue(browser)) === 'One line.')
      // The text area stays where it is from template to template.
      const { x, y } = await screenPoint(browser, '.template-textarea textarea')
      await clickShown(browser, rowStartingWith('Big'))
      await browser.waitUntil(async () => (await textareaValue(browser))?.length === body.length)
      // Once the text is on the screen, where a user sees it.
      await browser.executeAsync((done) => requestAnimationFrame(() => setTimeout(done)))
      // A user's hand a moment after the text shows: onto the text area, a click, and keys straight after it, with
      // nothing asked of the page in between.
      await new Promise((resolve) => setTimeout(resolve, wait))
      const typed = `typed${round}`
      xdotoolOn(xvfb.display, 'mousemove', String(x + round), String(y))
      xdotoolOn(xvfb.display, 'click', '1')
      xdotoolOn(xvfb.display, 'type', '--delay', '20', typed)
      await browser.waitUntil(async () => (await textareaValue(browser))?.includes(typed.slice(1)), { timeoutMsg: `round ${round}: the keys never arrived` })
      // Whatever the page still had to do, every key is in the text, at the caret the click set.
      await new Promise((resolve) => setTimeout(resolve, 500))
      const text = await textareaValue(browser)
      assert.ok(text.includes(typed), `round ${round}: ${JSON.stringify(text.slice(text.indexOf(typed.slice(1)) - 10, text.indexOf(typed.slice(1)) + 10))}`)
      assert.equal(text.length, body.length + typed.length)
      // Back to the text as loaded, so the next round opens without the unsaved-changes question.
      await browser.execute((original) => {
        const area = document.querySelector('.template-textarea textarea')
        area.value = original
        area.dispatchEvent(new InputEvent('input', { bubbles: true }))
      }, body)
      await browser.waitUntil(async () => !(await (await browser.$('[data-unsaved]')).isExisting()))
    }
  })

  it('keeps the keys typed right after a click while the page is busy, in the text area clicked', async () => {
    const { browser, xvfb } = run
    await clickShown(browser, '//button[.//*[normalize-space()="work"]]')
    focusAppWindow(xvfb.display)
    await clickShown(browser, rowStartingWith('Small'))
    await browser.waitUntil(async () => (await textareaValue(browser)) === 'One line.')
    const row = await screenPoint(browser, await browser.$(rowStartingWith('Small')))
    const { x, y } = await screenPoint(browser, '.template-textarea textarea')
    xdotoolOn(xvfb.display, 'mousemove', '--sync', String(row.x), String(row.y))
    // The row keeps the focus until the click. The page is busy for a second and a half from the moment the pointer
    // comes onto the text area, as after a long text shows on a loaded machine: the click waits in WebKit behind that
    // move, and the keys typed after it do not.
    await browser.execute(() => {
      document.querySelector('.template-textarea textarea').addEventListener('mousemove', () => {
        const end = performance.now() + 1_500
        while (performance.now() < end);
      }, { once: true })
    })
    xdotoolOn(xvfb.display, 'mousemove', String(x), String(y))
    xdotoolOn(xvfb.display, 'click', '1')
    xdotoolOn(xvfb.display, 'type', '--delay', '20', 'abc')
    await browser.waitUntil(async () => (await textareaValue(browser)) !== 'One line.', { timeoutMsg: 'no key reached the text area' })
    await new Promise((resolve) => setTimeout(resolve, 500))
    assert.equal(await textareaValue(browser), 'One line.abc')
  })
})
