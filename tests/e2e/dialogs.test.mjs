// Dialogs in the real window hold the focus: it moves in on opening, Tab stays inside, Enter answers, Escape
// closes, the focus goes back to what opened the dialog, and nothing behind an open dialog can open another one.
import assert from 'node:assert/strict'
import { existsSync } from 'node:fs'
import { join } from 'node:path'
import { describe, it } from 'node:test'
import { appForTests, focusAppWindow, screenshotBothThemes, shownElement, waitForGone, xdotoolOn } from './harness.mjs'
import { openRowMenu, rowSelector } from './sidebar.mjs'

const TEMPLATE = `---
name: "Weekly report"
inputs:
  topic:
    type: string
---
Write about {{ topic }}.
`

let browser

const run = appForTests(
  { library: { work: { report: TEMPLATE, notes: TEMPLATE.replace('Weekly report', 'Notes') } } },
  () => {
    browser = run.browser
  },
)

function realKey(keys) {
  focusAppWindow(run.xvfb.display)
  xdotoolOn(run.xvfb.display, 'key', '--clearmodifiers', keys)
}

// What has the keyboard focus: its text, whether it lies in the open dialog, and whether its focus ring shows.
const focus = () =>
  browser.execute(() => {
    const active = document.activeElement
    return {
      text: active?.id ? `#${active.id}` : (active?.textContent ?? '').trim(),
      inDialog: active?.closest('[role="dialog"]') !== null,
      ring: active ? getComputedStyle(active).outlineStyle !== 'none' || getComputedStyle(active).boxShadow !== 'none' : false,
    }
  })

async function waitForFocus(text) {
  let last
  try {
    await browser.waitUntil(async () => (last = await focus()).text === text)
  } catch {
    throw new Error(`the focus never reached ${text}; it is on ${JSON.stringify(last)}`)
  }
  return last
}

const dialogCount = () => browser.execute(() => document.querySelectorAll('[role="dialog"]').length)

const shown = (selector) => shownElement(browser, selector)

// The row's context menu, opened by the event a right click sends, with the row focused as a right press does.
async function menuChoice(column, rowText, choice) {
  await openRowMenu(browser, await shown(rowSelector(column, rowText)), { focus: true })
  await (await shown(`//*[@role="menu"]//button[normalize-space(.)="${choice}"]`)).click()
}

const pictures = (name) => screenshotBothThemes(browser, name, { settled: true })

const templateOnDisk = (id) => existsSync(join(run.library.root, 'work', id))

describe('dialogs hold the focus', () => {
  it('puts the delete question on Cancel, keeps Tab inside and answers Enter on the focused button', async () => {
    await (await shown(rowSelector('groups', 'work'))).click()
    await menuChoice('templates', 'Notes', 'Delete')
    assert.deepEqual(await waitForFocus('Cancel'), { text: 'Cancel', inDialog: true, ring: true })
    await pictures('dialog-delete-question')

    // Forward past the last button and back past the first: the focus never leaves the question.
    const seen = []
    for (const key of ['Tab', 'Tab', 'Tab']) {
      await browser.keys(key)
      seen.push(await focus())
    }
    await browser.keys(['Shift', 'Tab'])
    seen.push(await focus())
    assert.deepEqual(
      seen.map(({ text, inDialog }) => `${text}:${inDialog}`),
      ['Delete:true', 'Cancel:true', 'Delete:true', 'Cancel:true'],
    )

    // Cancel by Enter: the question closes, nothing is deleted, and the focus is back on the row.
    await browser.keys('Enter')
    await waitForGone(browser, '[role="dialog"]')
    assert.equal(templateOnDisk('notes'), true)
    await waitForFocus('Notes')

    // Escape closes it as Cancel does.
    await menuChoice('templates', 'Notes', 'Delete')
    await waitForFocus('Cancel')
    await browser.keys('Escape')
    await waitForGone(browser, '[role="dialog"]')
    await waitForFocus('Notes')
    assert.equal(templateOnDisk('notes'), true)

    // Tab to Delete, then Enter deletes.
    await menuChoice('templates', 'Notes', 'Delete')
    await waitForFocus('Cancel')
    await browser.keys('Tab')
    await waitForFocus('Delete')
    await browser.keys('Enter')
    await waitForGone(browser, '[role="dialog"]')
    await browser.waitUntil(() => !templateOnDisk('notes'), { timeoutMsg: 'the template was never deleted' })
  })

  it('opens no Settings over the question, by its shortcut or by what lies behind the backdrop', async () => {
    await menuChoice('templates', 'Weekly report', 'Delete')
    await waitForFocus('Cancel')
    realKey('ctrl+comma')
    await new Promise((resolve) => setTimeout(resolve, 500))
    assert.equal(await dialogCount(), 1)

    // The title bar's Settings button is out of reach: the page behind is inert, and focus sent there stays put.
    const behind = await browser.execute(() => {
      const settings = document.querySelector('button[title="Settings"]')
      settings.focus()
      return { inert: settings.closest('[inert]') !== null, focused: document.activeElement === settings }
    })
    assert.deepEqual(behind, { inert: true, focused: false })
    await browser.keys('Escape')
    await waitForGone(browser, '[role="dialog"]')
    assert.equal(templateOnDisk('report'), true)

    // With no question open the shortcut opens Settings, which takes the focus and gives it back on Escape.
    await waitForFocus('Weekly report')
    realKey('ctrl+comma')
    const settingsFocus = await waitForFocus('Change Folder')
    assert.equal(settingsFocus.inDialog, true)
    await pictures('dialog-settings')
    await browser.keys('Escape')
    await waitForGone(browser, '[role="dialog"]')
    await waitForFocus('Weekly report')
  })

  it('puts Save Variation on its name, saves on Enter and gives the focus back to its button', async () => {
    await (await shown(rowSelector('templates', 'Weekly report'))).click()
    await (await shown('//button[normalize-space()="Variations"]')).click()
    await (await shown('//button[normalize-space()="Create Variation"]')).click()
    const save = await shown('//*[@data-variation-view]//button[normalize-space()="Save"]')
    await browser.execute((element) => element.focus(), save)
    await browser.keys('Enter')
    assert.deepEqual(await waitForFocus('#instance-name'), { text: '#instance-name', inDialog: true, ring: true })
    await browser.keys('Escape')
    await waitForGone(browser, '[role="dialog"]')
    await waitForFocus('Save')

    await browser.keys('Enter')
    await waitForFocus('#instance-name')
    // Typed into the field that has the focus, not set on it.
    await browser.keys('Cats')
    await pictures('dialog-save-variation')
    for (const key of ['Tab', 'Tab', 'Tab', 'Tab']) await browser.keys(key)
    assert.deepEqual(await focus(), { text: '#instance-name', inDialog: true, ring: true })
    await browser.keys('Enter')
    await waitForGone(browser, '[role="dialog"]')
    await browser.waitUntil(() => existsSync(join(run.library.root, 'work', 'report', 'cats.md')), {
      timeoutMsg: 'the variation was never saved',
    })
  })

  it('puts a new group dialog on its field and returns the focus to its button', async () => {
    const add = await shown('//*[@data-column="groups"]//button[@title="New Group"]')
    await browser.execute((element) => element.focus(), add)
    await browser.keys('Enter')
    assert.equal((await waitForFocus('')).inDialog, true)
    assert.equal(await browser.execute(() => document.activeElement.placeholder), 'Group name')
    await pictures('dialog-new-group')
    await browser.keys('Escape')
    await waitForGone(browser, '[role="dialog"]')
    assert.equal(await browser.execute((element) => document.activeElement === element, add), true)
  })
})
