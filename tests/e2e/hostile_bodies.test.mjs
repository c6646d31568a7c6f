import assert from 'node:assert/strict'
import { describe, it } from 'node:test'
import { appForTests, clickShown, focusAppWindow, shownElement, xdotoolOn } from './harness.mjs'
import { button, dialogButton } from './selectors.mjs'
import { BODIES, body, file, longestWait } from './hostile_bodies.mjs'
import { rowStartingWith } from './sidebar.mjs'

const app = appForTests({
  library: { hostile: Object.fromEntries(Object.keys(BODIES).map((shape, index) => [`body-${index}`, file(shape)])) },
})

const EDITOR_AREA = '.template-textarea textarea'
const textareaValue = (browser) => browser.execute((selector) => document.querySelector(selector)?.value ?? null, EDITOR_AREA)

// The preview renders as far as it is scrolled: scrolled to its end until it shows `text`.
const shows = (browser, selector, text) =>
  browser.execute(
    (selector, text) => {
      const preview = document.querySelector(selector)
      if (!preview) return false
      const scroller = preview.parentElement
      scroller.scrollTop = scroller.scrollHeight
      return preview.textContent.includes(text)
    },
    selector,
    text,
  )

const typeAtEnd = async (browser, display, selector, keys) => {
  await browser.execute((selector) => {
    const field = document.querySelector(selector)
    field.focus()
    field.setSelectionRange(field.value.length, field.value.length)
  }, selector)
  xdotoolOn(display, ...keys)
}

// Opens the template in the Edit tab, types a key at its end and takes it back, then opens a new variation of it and
// types its input's value; the two previews show the text's end each time.
async function openTypeAndFill(browser, display, shape) {
  const text = body(shape)
  await clickShown(browser, rowStartingWith(shape))
  await clickShown(browser, '[data-tab="edit"]')
  await browser.waitUntil(async () => (await textareaValue(browser)) === text, { timeoutMsg: `${shape}: never opened` })
  await typeAtEnd(browser, display, EDITOR_AREA, ['type', '!'])
  await browser.waitUntil(async () => (await textareaValue(browser))?.endsWith('.!'), { timeoutMsg: `${shape}: the key never arrived` })
  await browser.waitUntil(() => shows(browser, '[data-preview]', 'Write about {{ topic }}.!'), {
    timeoutMsg: `${shape}: the preview never showed the end`,
  })
  // Taken back, so that the Variations tab opens without the unsaved-changes question.
  xdotoolOn(display, 'key', 'BackSpace')
  await browser.waitUntil(async () => !(await (await browser.$('[data-unsaved]')).isExisting()), {
    timeoutMsg: `${shape}: the key was never taken back`,
  })

  await clickShown(browser, '[data-tab="variant"]')
  await clickShown(browser, button('Create Variation'))
  await shownElement(browser, '//h2[normalize-space()="New Variation"]')
  await typeAtEnd(browser, display, '#topic', ['type', 'cats'])
  await browser.waitUntil(() => shows(browser, '[data-variation-preview]', 'Write about cats.'), {
    timeoutMsg: `${shape}: the variation preview never showed the end`,
  })
  await clickShown(browser, button('Back'))
  await clickShown(browser, dialogButton('Discard'))
  await shownElement(browser, '//h2[normalize-space()="Saved Variations"]')
}

describe('templates of a megabyte of hostile text, in the real window', () => {
  it('keep the page answering as prose of their size does while each is opened, typed into and filled in, and both previews show it', async () => {
    const { browser, xvfb } = app
    await clickShown(browser, '//button[.//*[normalize-space()="hostile"]]')
    focusAppWindow(xvfb.display)
    const waits = {}
    for (const shape of Object.keys(BODIES)) waits[shape] = await longestWait(browser, () => openTypeAndFill(browser, xvfb.display, shape))
    const rounded = JSON.stringify(Object.fromEntries(Object.entries(waits).map(([shape, ms]) => [shape, Math.round(ms)])))
    console.log('longest waits (ms):', rounded)
    // Opening a megabyte of prose holds the page for some seconds on a loaded machine, a few times what a bare text
    // area given the same text does, and that time swings with the load from one template to the next. Each body may
    // hold it twice that and 2 s more: still far less than the freezes of minutes they once caused.
    const bound = 2 * waits['plain prose'] + 2_000
    const slow = Object.entries(waits).filter(([, wait]) => wait > bound)
    assert.deepEqual(slow, [], rounded)
  })
})
