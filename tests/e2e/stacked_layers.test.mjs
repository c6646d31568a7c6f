// A layer opened over another one, in the real window with real input: the question about a file changed on disk
// over the "Update Variation" dialog, the quit question over it, and a select's list over the import dialog. Each is
// drawn on top, holds the focus, takes real clicks, and leaves the layer below usable when it closes.
import assert from 'node:assert/strict'
import { spawnSync } from 'node:child_process'
import { readFileSync, renameSync, writeFileSync } from 'node:fs'
import { join } from 'node:path'
import { after, describe, it } from 'node:test'
import {
  app,
  appForTests,
  appProcesses,
  drawnOnTop,
  focusAppWindow,
  realClick,
  screenshotBothThemes,
  serveText,
  shownElement,
  textOf,
  TIMEOUT,
  waitFor,
  waitForGone,
  xdotoolOn,
} from './harness.mjs'
import { button, dialogTitled, selectList, selectOption } from './selectors.mjs'
import { rowStartingWith } from './sidebar.mjs'
import { DOGS, POST } from './variation_fixture.mjs'

// Ten groups, the import dialog's list of them at the default window size.
const GROUPS = ['archive', 'drafts', 'email', 'ideas', 'meetings', 'notes', 'personal', 'research', 'social', 'work']

let browser
let server

const run = appForTests(
  async () => {
    server = await serveText('---\nname: "Snippet"\n---\n\nA snippet')
    const library = Object.fromEntries(GROUPS.map((group) => [group, {}]))
    library.work = { post: { 'template.md': POST, 'dogs.md': DOGS } }
    return { library }
  },
  () => {
    browser = run.browser
  },
)
after(() => server?.close())

const UPDATE = 'Update Variation'
const CONFLICT = 'File Changed on Disk'
const QUIT = 'Unsaved Changes'

const dogsFile = () => join(run.library.root, 'work', 'post', 'dogs.md')
const shown = (selector) => shownElement(browser, selector)
const click = async (selector) => (await shown(selector)).click()
const realClickOn = async (selector) => realClick(browser, run.xvfb.display, await shown(selector))

// What has the focus: the title of the dialog it lies in, whether that dialog is inert, and whether a ring shows.
const focus = () =>
  browser.execute(() => {
    const active = document.activeElement
    const style = active && getComputedStyle(active)
    return {
      dialog: active?.closest('[role="dialog"]')?.querySelector('[data-slot="dialog-title"]')?.textContent.trim() ?? null,
      inert: active?.closest('[inert]') != null,
      ring: style ? style.outlineStyle !== 'none' || style.boxShadow !== 'none' : false,
    }
  })

// The dialog titled `title` is the top layer: its title and every button are drawn on top of all else, the focus
// is inside it with its ring showing, and the page names it by its title.
async function assertOnTop(title) {
  const dialog = await shown(dialogTitled(title))
  const parts = await drawnOnTop(browser, `${dialogTitled(title)}//*[@data-slot="dialog-title" or self::button]`)
  assert.ok(parts.length > 1, `no parts of "${title}"`)
  assert.deepEqual(parts.filter((part) => !part.onTop), [], `parts of "${title}" drawn under another layer`)
  await browser.waitUntil(async () => (await focus()).dialog === title, { timeoutMsg: `the focus never went to "${title}"` })
  assert.deepEqual(await focus(), { dialog: title, inert: false, ring: true })
  assert.equal(await dialog.getComputedLabel(), title)
}

// The Update dialog, back on top after the layer over it closed: reachable, focused, its buttons ready.
async function assertUpdateUsable() {
  await assertOnTop(UPDATE)
  await shown(`${dialogTitled(UPDATE)}${button('Update')}[not(@disabled)]`)
}

async function editTopic(text) {
  const topic = await shown('#topic')
  await topic.clearValue()
  await topic.addValue(text)
}

async function openUpdateDialog() {
  await click(button('Update'))
  await browser.waitUntil(async () => (await focus()).dialog === UPDATE)
}

function realKey(keys) {
  focusAppWindow(run.xvfb.display)
  xdotoolOn(run.xvfb.display, 'key', '--clearmodifiers', keys)
}

describe('a layer opened over another', () => {
  it('puts the question about a file changed on disk over the Update dialog, and the dialog is usable after it', async () => {
    await click(rowStartingWith('work'))
    await click(rowStartingWith('Post'))
    await click(button('Variations'))
    await click('//*[@data-variation-card][.//h4[normalize-space()="Dogs"]]')

    // Another program replaces the file whole: a copy written beside it, renamed over it.
    const theirs = DOGS.replace('topic: "dogs"', 'topic: "wolves"')
    writeFileSync(`${dogsFile()}.other`, theirs)
    renameSync(`${dogsFile()}.other`, dogsFile())

    await editTopic('cats')
    await openUpdateDialog()
    await browser.keys('Enter')
    await assertOnTop(CONFLICT)
    await screenshotBothThemes(browser, 'layers-conflict-over-update', { settled: true })

    // A real click on the question's Cancel: nothing is written, and the Update dialog takes the focus back.
    await realClickOn(`${dialogTitled(CONFLICT)}${button('Cancel')}`)
    await waitForGone(browser, '[data-save-problem]')
    await assertUpdateUsable()
    assert.equal(readFileSync(dogsFile(), 'utf8'), theirs)

    // Its own button takes a real click, and so does the question's Overwrite.
    await realClickOn(`${dialogTitled(UPDATE)}${button('Update')}`)
    await assertOnTop(CONFLICT)
    await realClickOn(`${dialogTitled(CONFLICT)}${button('Overwrite')}`)
    await waitFor(() => readFileSync(dogsFile(), 'utf8').includes('topic: "cats"'), 'the overwritten variation')
    await waitForGone(browser, '[role="dialog"]')
  })

  it('draws the import dialog\'s list of ten groups over the dialog, beyond its scroll box', async () => {
    assert.deepEqual(await browser.getWindowRect().then(({ width, height }) => [width, height]), [1280, 720])
    const link = `quillforge://import?url=${encodeURIComponent(server.url('/snippet.md'))}`
    const launch = spawnSync(app, [link], { env: run.session.env, timeout: TIMEOUT, encoding: 'utf8' })
    assert.equal(launch.status, 0, launch.stderr)
    await shown('#import-name')
    const dialogBox = `${dialogTitled('Import Template')}//*[@data-slot="dialog-content"]`
    const dialogScrolls = () =>
      browser.execute((path) => {
        const box = document.evaluate(path, document, null, XPathResult.FIRST_ORDERED_NODE_TYPE, null).singleNodeValue
        return box.scrollHeight > box.clientHeight
      }, dialogBox)
    assert.equal(await dialogScrolls(), false)

    await realClickOn(`${dialogTitled('Import Template')}//*[@data-slot="select-trigger"]`)
    await shown(selectList)
    // The list is drawn at the end of the body, inside the window, and shows every group but the last few at most.
    const list = await browser.execute((path) => {
      const element = document.evaluate(path, document, null, XPathResult.FIRST_ORDERED_NODE_TYPE, null).singleNodeValue
      const box = element.getBoundingClientRect()
      const visible = [...element.querySelectorAll('[role="option"]')].filter((option) => {
        const row = option.getBoundingClientRect()
        return row.top >= box.top && row.bottom <= box.bottom
      })
      return { inBody: element.parentElement === document.body, top: box.top, bottom: box.bottom, height: innerHeight, visible: visible.length }
    }, selectList)
    assert.equal(list.inBody, true)
    assert.ok(list.top >= 0 && list.bottom <= list.height, JSON.stringify(list))
    assert.ok(list.visible > 2, `only ${list.visible} options show`)
    const options = await drawnOnTop(browser, `${selectList}//*[@data-slot="select-item"]`)
    assert.deepEqual(options.slice(0, list.visible).filter((option) => !option.onTop), [])
    assert.equal(await dialogScrolls(), false)
    await screenshotBothThemes(browser, 'layers-import-group-list', { settled: true })

    // A real click on a group far down the list, scrolled to inside the list, chooses it.
    const social = await shown(selectOption('social'))
    await browser.execute((element) => element.scrollIntoView({ block: 'nearest' }), social)
    await realClick(browser, run.xvfb.display, social)
    await waitForGone(browser, '[data-slot="select-content"]')
    assert.equal(await textOf(browser, '[data-slot="select-trigger"]'), 'social')
    await click(`${dialogTitled('Import Template')}${button('Cancel')}`)
    await waitForGone(browser, '[role="dialog"]')
  })

  it('puts the quit question over the Update dialog, leaves the dialog usable on Cancel, and quits on Discard', async () => {
    await editTopic('owls')
    await openUpdateDialog()
    realKey('ctrl+q')
    await assertOnTop(QUIT)
    await realClickOn(`${dialogTitled(QUIT)}${button('Cancel')}`)
    await waitForGone(browser, dialogTitled(QUIT))
    await assertUpdateUsable()

    const [pid] = appProcesses(run.session.home)
    realKey('ctrl+q')
    await assertOnTop(QUIT)
    // The answer ends the app and the driver's session with it.
    await realClickOn(`${dialogTitled(QUIT)}${button('Discard')}`)
    await waitFor(() => !appProcesses(run.session.home).includes(pid), 'the app to end')
    assert.match(readFileSync(dogsFile(), 'utf8'), /topic: "cats"/)
  })
})
