// Undo and redo in the real window with real keys: the desktop, not the driver, delivers them, as it does to a user.
import assert from 'node:assert/strict'
import { describe, it } from 'node:test'
import { appForTests, focusAppWindow, waitForGone, xdotoolOn } from './harness.mjs'
import { rowStartingWith } from './sidebar.mjs'

let session
let probe

const run = appForTests(
  {
    library: {
      work: {
        notes: '---\nname: "Notes"\ninputs:\n  who:\n    type: string\n---\n\nalpha',
        fresh: '---\nname: "Fresh"\n---\n\nother template',
      },
    },
    probe: true,
  },
  () => {
    ;({ session, probe } = run)
  },
)

const xdotool = (...args) => xdotoolOn(run.xvfb.display, ...args)
const focusWindow = () => focusAppWindow(run.xvfb.display, { wait: true })

const keys = (...combos) => xdotool('key', '--clearmodifiers', '--delay', '80', ...combos)
const type = (text) => xdotool('type', '--delay', '60', text)

// The field's text with | for the caret or [ ] around the selection.
const shown = (selector) =>
  session.browser.execute((selector) => {
    const field = document.querySelector(selector)
    if (!field) return null
    const { value, selectionStart: start, selectionEnd: end } = field
    return start === end
      ? `${value.slice(0, start)}|${value.slice(start)}`
      : `${value.slice(0, start)}[${value.slice(start, end)}]${value.slice(end)}`
  }, selector)

async function expectShown(selector, expected) {
  let last
  await session.browser
    .waitUntil(async () => (last = await shown(selector)) === expected, { timeoutMsg: `${selector} never showed ${expected}` })
    .catch(() => assert.equal(last, expected))
}

// Presses each key in turn and waits for the field to show what follows it.
async function expectSteps(selector, steps) {
  for (const [combo, expected] of steps) {
    keys(combo)
    await expectShown(selector, expected)
  }
}

const select = (selector, start, end = start) =>
  session.browser.execute(
    (selector, start, end) => {
      const field = document.querySelector(selector)
      field.focus()
      field.setSelectionRange(start, end)
    },
    selector,
    start,
    end,
  )

async function openTemplate(name) {
  const row = async (text) => {
    const found = await session.browser.$(rowStartingWith(text))
    await found.waitForClickable()
    return found
  }
  if (!(await (await session.browser.$('//button[@aria-selected="true"][starts-with(normalize-space(.), "work")]')).isExisting()))
    await (await row('work')).click()
  await (await row(name)).click()
}

describe('undo and redo with the real keys', () => {
  it('step through typing runs and the editor\'s own edits, text and selection, in the template text', async () => {
    const { browser } = session
    const area = 'textarea'
    await openTemplate('Notes')
    await expectShown(area, 'alpha|')
    await select(area, 5)
    focusWindow()
    type(' beta')
    keys('Return')
    type('gamma')
    await expectShown(area, 'alpha beta\ngamma|')

    await select(area, 11, 16)
    await (await browser.$('button[title="Bold (Ctrl+B)"]')).click()
    await expectShown(area, 'alpha beta\n**gamma**|')
    await select(area, 0, 5)
    keys('ctrl+i')
    await expectShown(area, '*alpha*| beta\n**gamma**')
    await select(area, 0)
    await (await browser.$('[data-input="who"] button[title="Insert placeholder"]')).click()
    await expectShown(area, '{{ who }}|*alpha* beta\n**gamma**')

    // Each edit of the editor is one step and gives its selection back; the typing undoes a line at a time.
    await expectSteps(area, [
      ['ctrl+z', '|*alpha* beta\n**gamma**'],
      ['ctrl+z', '[alpha] beta\n**gamma**'],
      ['ctrl+z', 'alpha beta\n[gamma]'],
      ['ctrl+z', 'alpha beta\n|'],
      ['ctrl+z', 'alpha|'],
      ['ctrl+z', 'alpha|'],
      // Both redo keys walk forward again.
      ['ctrl+shift+z', 'alpha beta\n|'],
      ['ctrl+y', 'alpha beta\ngamma|'],
    ])

    // Edit, Undo and Redo in the menu take the same steps.
    probe.choose('Undo')
    await expectShown(area, 'alpha beta\n|')
    probe.choose('Redo')
    await expectShown(area, 'alpha beta\ngamma|')
  })

  it('start afresh in another template, so undo never brings the last one\'s text', async () => {
    const { browser } = session
    const area = 'textarea'
    await openTemplate('Fresh')
    const discard = await browser.$('//div[@role="dialog"]//button[normalize-space(.)="Discard"]')
    await discard.waitForClickable()
    await discard.click()
    await waitForGone(browser, '[role="dialog"]')
    await expectShown(area, 'other template|')
    await select(area, 14)
    focusWindow()
    keys('ctrl+z')
    type('!')
    await expectShown(area, 'other template!|')
    keys('ctrl+z', 'ctrl+z', 'ctrl+z')
    await expectShown(area, 'other template|')
    // The editor's text is the loaded one again, so nothing is left unsaved.
    await browser.waitUntil(async () => !(await (await browser.$('[data-unsaved]')).isExisting()))
  })

  it('work in the search field too', async () => {
    const search = 'input[placeholder="Search..."]'
    await select(search, 0)
    focusWindow()
    type('oth')
    await expectShown(search, 'oth|')
    await expectSteps(search, [
      ['ctrl+z', '|'],
      ['ctrl+shift+z', 'oth|'],
      ['ctrl+y', 'oth|'],
      ['ctrl+z', '|'],
    ])
  })
})
