import assert from 'node:assert/strict'
import { describe, it } from 'node:test'
import { appForTests, clickShown, screenshotBothThemes, shownElement, systemClipboard, waitFor } from './harness.mjs'
import { dialogButton } from './selectors.mjs'

// An opening tag followed by a long run of blanks and no close: the patterns a template's text goes through once
// took minutes on it, and the page answered nothing meanwhile.
const body = `{% if${' '.repeat(20_000)}a\n\nWrite about {{ topic }}.`
const TEMPLATE = `---\nname: "Blanks"\n---\n\n${body}\n`

// A megabyte of lines, one paragraph, each holding what the markdown lexer read again at every token or opener:
// underscores in address characters, openers without closers, web addresses cut short, a marker. Minutes once.
const line = '%%BLOCK_ACTIVE_START%% __a_b _a *a ~a www._ a_b '.repeat(2)
const delimitersBody = `${`${line}\n`.repeat(10_000)}\nWrite about {{ topic }}.`
const DELIMITERS = `---\nname: "Delimiters"\n---\n\n${delimitersBody}\n`

let browser

const run = appForTests({ library: { work: { blanks: TEMPLATE, delimiters: DELIMITERS } } }, async () => {
  browser = run.browser
})

const click = (selector) => clickShown(browser, selector)
const clickButton = (text) => click(`//button[normalize-space()="${text}"]`)
const textareaValue = () => browser.execute(() => document.querySelector('textarea')?.value ?? null)
const shownText = (selector) =>
  browser.execute((selector) => document.querySelector(selector)?.textContent ?? '', selector)

async function waitUntil(condition, what) {
  await browser.waitUntil(condition, { timeoutMsg: `never: ${what}` })
}

// The preview renders as far as it is scrolled: scrolled to its end until it shows the last line.
const previewShowsEnd = () =>
  browser.execute(() => {
    const preview = document.querySelector('[data-preview]')
    if (!preview) return false
    preview.parentElement.scrollTop = preview.parentElement.scrollHeight
    return preview.textContent.includes('Write about {{ topic }}.')
  })

// The open template's text area holds `text` and its preview the last line; a key typed at the end reaches both.
async function expectEditorFollowsKey(text) {
  await waitUntil(async () => (await textareaValue()) === text, 'the text area held the template')
  await waitUntil(previewShowsEnd, 'the preview')

  await browser.execute(() => {
    const area = document.querySelector('textarea')
    area.focus()
    area.setSelectionRange(area.value.length, area.value.length)
  })
  await browser.keys('!')
  await waitUntil(async () => (await textareaValue()) === `${text}!`, 'the typed key reached the text')
  await waitUntil(async () => (await shownText('[data-preview]')).includes('{{ topic }}.!'), 'the preview showed the key')
}

describe('a template holding an if and a long run of blanks', () => {
  it('opens in the editor, whose text and preview follow a typed key', async () => {
    await click('//button[.//*[normalize-space()="work"]]')
    await click('//button[.//*[normalize-space()="Blanks"]]')
    await expectEditorFollowsKey(body)
    await screenshotBothThemes(browser, 'hostile-template-editor')
  })

  it('shows and copies a variation of it', async () => {
    // The typed key and the input defined for the placeholder are unsaved: the tab switch asks, and keeps them.
    await clickButton('Variations')
    await click(dialogButton('Discard'))
    await clickButton('Create Variation')
    await waitUntil(async () => (await shownText('[data-variation-preview]')).includes('Write about'), 'the variation preview')
    await shownElement(browser, '#topic')
    await (await browser.$('#topic')).addValue('rain')
    await waitUntil(async () => (await shownText('[data-variation-preview]')).includes('Write about rain.'), 'the filled value')
    await clickButton('Copy')
    await shownElement(browser, '//button[normalize-space()="Copied!"]')
    const copied = await waitFor(() => {
      const text = systemClipboard(run.xvfb.display)
      return text.endsWith('Write about rain.!') ? text : null
    }, 'the copied prompt')
    assert.ok(copied.startsWith('{% if'))
    await screenshotBothThemes(browser, 'hostile-template-variation')
  })
})

describe('a megabyte of lines full of emphasis delimiters and addresses', () => {
  it('opens in the editor, whose preview shows it and follows a typed key', async () => {
    await click('//button[.//*[normalize-space()="Delimiters"]]')
    // The template before holds unsaved edits.
    await browser.waitUntil(() => browser.execute(() => !!document.querySelector('[role="dialog"]')))
    await click(dialogButton('Discard'))
    await clickButton('Edit')
    await expectEditorFollowsKey(delimitersBody)
  })
})
