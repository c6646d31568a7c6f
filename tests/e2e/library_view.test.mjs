// The library view in the real window: the first run's folder chooser, search, the changes a user makes to groups
// and templates (checked on disk), the unsaved-changes question, and the sidebar's resizing and collapsing.
import assert from 'node:assert/strict'
import { existsSync, readFileSync } from 'node:fs'
import { join } from 'node:path'
import { describe, it } from 'node:test'
import { appForTests, chooseFolderInPicker, screenshot, screenshotBothThemes, setTheme, waitForGone } from './harness.mjs'
import {
  menuChoice as sidebarMenuChoice,
  row as sidebarRow,
  startRename as sidebarStartRename,
  waitForRows as sidebarWaitForRows,
} from './sidebar.mjs'

const template = (name) => `---\nname: "${name}"\n---\nHello from ${name}.\n`

let library
let browser

// A fresh home: the library is chosen in the test, as on a first run.
const run = appForTests(
  {
    library: {
      work: { report: template('Weekly report'), 'team-email': template('Team email') },
      email: { welcome: template('Welcome') },
      personal: {},
    },
    chosen: false,
    probe: true,
  },
  () => {
    ;({ library, browser } = run)
  },
)

const onDisk = (...path) => existsSync(join(library.root, ...path))

const waitForRows = (column, expected) => sidebarWaitForRows(browser, column, expected)
const row = (column, text) => sidebarRow(browser, column, text)
const button = (text) => browser.$(`button=${text}`)
const dialog = () => browser.$('[role="dialog"]')
const menuChoice = (column, rowText, choice) => sidebarMenuChoice(browser, column, rowText, choice)
const startRename = (column, rowText) => sidebarStartRename(browser, column, rowText)

// Records the page's console errors, where the store reports failed commands.
async function recordErrors() {
  await browser.execute(() => {
    window.__errors = []
    const original = console.error
    console.error = (...args) => {
      window.__errors.push(args.map(String).join(' '))
      original(...args)
    }
  })
}

const selection = () =>
  browser.execute(() => ({
    breadcrumb: document.querySelector('nav').textContent.trim(),
    hint: document.querySelector('main').textContent.trim(),
  }))

// A picture once the theme's colour transitions have finished.
async function picture(theme, name) {
  await setTheme(browser, theme)
  await browser.waitUntil(() => browser.execute(() => document.getAnimations().length === 0))
  await screenshot(browser, name)
}

const width = (selector) =>
  browser.execute((selector) => Math.round(document.querySelector(selector).getBoundingClientRect().width), selector)

describe('the library view', () => {
  it('starts a fresh home on the choose-folder screen and opens the folder picked in the real chooser', async () => {
    await (await button('Select Folder')).waitForDisplayed()
    const text = await browser.execute(() => document.body.innerText)
    assert.match(text, /Choose a Library Folder/)
    assert.match(text, /Each subfolder will become a group, and templates are stored as markdown files\./)
    await screenshotBothThemes(browser, 'library-choose-folder', { settled: true })

    await (await button('Select Folder')).click()
    await chooseFolderInPicker(run, library.root)

    // The back end's order: by lower-cased name.
    await waitForRows('groups', ['email1', 'personal', 'work2'])
    const settings = JSON.parse(readFileSync(join(run.session.env.XDG_DATA_HOME, 'app.quillforge/settings.json'), 'utf8'))
    assert.equal(settings.rootFolder, library.root)
    assert.deepEqual(await selection(), {
      breadcrumb: 'Select a group to get started',
      hint: 'Select a group to get startedSelect a group from the sidebar to view its templates',
    })
  })

  it('filters both columns as the user types, highlights the match, and shows everything again on Escape', async () => {
    await (await row('groups', 'work')).click()
    await waitForRows('templates', ['Team email', 'Weekly report'])
    const search = await browser.$('input[placeholder="Search..."]')
    await search.setValue('ema')
    await waitForRows('groups', ['email1', 'work2'])
    await waitForRows('templates', ['Team email'])
    const marks = await browser.execute(() => [...document.querySelectorAll('mark')].map((mark) => mark.textContent))
    assert.deepEqual(marks, ['ema', 'ema'])
    await (await row('templates', 'Team email')).click()
    assert.equal((await selection()).breadcrumb, 'work/Team email')
    await screenshotBothThemes(browser, 'library-main', { settled: true })

    await search.click()
    await browser.keys('Escape')
    await waitForRows('groups', ['email1', 'personal', 'work2'])
    assert.equal(await search.getValue(), '')
  })

  it('creates, renames, shows and deletes groups and templates, asking before a delete', async () => {
    await recordErrors()
    await (await browser.$('[aria-label="Create group"]')).click()
    await (await dialog().$('input')).setValue('Drafts')
    await browser.keys('Enter')
    await waitForRows('groups', ['email1', 'personal', 'work2', 'drafts'])
    assert.ok(onDisk('drafts'))
    assert.equal((await selection()).breadcrumb, 'drafts')

    await startRename('groups', 'drafts')
    await browser.keys([...'Notes', 'Enter'])
    await waitForRows('groups', ['email1', 'personal', 'work2', 'notes'])
    assert.ok(onDisk('notes') && !onDisk('drafts'))
    assert.equal((await selection()).breadcrumb, 'notes')

    await (await button('New Template')).click()
    await (await dialog().$('input')).setValue('Daily Note')
    await (await dialog().$('button=Create')).click()
    await waitForRows('templates', ['Daily Note'])
    assert.match(readFileSync(join(library.root, 'notes/daily-note/template.md'), 'utf8'), /name: "Daily Note"/)

    // Committed by the field losing the focus.
    await startRename('templates', 'Daily Note')
    await browser.keys([...'Journal'])
    await (await browser.$('nav')).click()
    await waitForRows('templates', ['Journal'])
    assert.ok(onDisk('notes/journal/template.md') && !onDisk('notes/daily-note'))
    assert.equal((await selection()).breadcrumb, 'notes/Journal')

    await menuChoice('groups', 'notes', 'Show in File Manager')
    // No file manager on this machine: the failure reaches the console and nothing else.
    await browser.waitUntil(async () =>
      (await browser.execute(() => window.__errors)).some((line) => line.startsWith('Failed to show group in finder:')),
    )
    assert.equal(await dialog().isExisting(), false)

    await menuChoice('templates', 'Journal', 'Delete')
    await (await dialog()).waitForDisplayed()
    assert.match(await dialog().getText(), /Delete template "Journal"\?/)
    await (await dialog().$('button=Cancel')).click()
    await waitForGone(browser, '[role="dialog"]')
    assert.ok(onDisk('notes/journal'))
    await menuChoice('templates', 'Journal', 'Delete')
    await (await dialog().$('button=Delete')).click()
    await waitForRows('templates', [])
    assert.ok(!onDisk('notes/journal') && onDisk('notes'))

    await menuChoice('groups', 'notes', 'Delete')
    await (await dialog()).waitForDisplayed()
    assert.match(await dialog().getText(), /Delete group "notes" and all its templates\?/)
    await picture('dark', 'library-delete-question-dark')
    await browser.keys('Escape')
    await waitForGone(browser, '[role="dialog"]')
    assert.ok(onDisk('notes'))
    await menuChoice('groups', 'notes', 'Delete')
    await (await dialog().$('button=Delete')).click()
    await waitForRows('groups', ['email1', 'personal', 'work2'])
    assert.ok(!onDisk('notes'))
  })

  it('holds a navigation away from unsaved work behind the question and follows each answer', async () => {
    await (await row('groups', 'work')).click()
    await (await row('templates', 'Team email')).click()
    // Stands in for the editor: unsaved work whose save the page records.
    await browser.execute(() => {
      window.__saves = 0
      window.__unsavedChanges.setSaveCallback(async () => {
        window.__saves += 1
      })
      window.__unsavedChanges.setHasUnsavedChanges(true)
    })
    const answer = async (choice) => {
      await (await row('templates', choice === 'Save' ? 'Team email' : 'Weekly report')).click()
      await (await dialog()).waitForDisplayed()
      assert.match(await dialog().getText(), /Unsaved Changes/)
      await (await dialog().$(`button=${choice}`)).click()
      await waitForGone(browser, '[role="dialog"]')
      return (await selection()).breadcrumb
    }
    assert.equal(await answer('Cancel'), 'work/Team email')
    assert.equal(await answer('Discard'), 'work/Weekly report')
    await browser.execute(() => window.__unsavedChanges.setHasUnsavedChanges(true))
    assert.equal(await answer('Save'), 'work/Team email')
    assert.deepEqual(
      await browser.execute(() => [window.__saves, window.__unsavedChanges.hasUnsavedChanges.value]),
      [1, false],
    )
  })

  it('resizes both columns within their bounds, and collapses and expands the sidebar', async () => {
    const drag = async (handle, by) => {
      const box = await browser.execute(
        (handle) => document.querySelector(`[data-column="${handle}"] .cursor-col-resize`).getBoundingClientRect().x,
        handle,
      )
      const x = Math.round(box) + 2
      await browser
        .action('pointer')
        .move({ x, y: 300 })
        .down()
        .move({ x: Math.max(1, Math.min(1279, x + by)), y: 300, duration: 100 })
        .up()
        .perform()
    }
    const groups = '[data-column="groups"]'
    const templates = '[data-column="templates"]'
    assert.deepEqual([await width(groups), await width(templates)], [256, 288])
    // Beside the group column's first width the opening window has room for the template column's widest.
    await drag('templates', 1000)
    assert.deepEqual([await width(groups), await width(templates)], [256, 500])
    await drag('groups', -1000)
    await drag('templates', -1000)
    assert.deepEqual([await width(groups), await width(templates)], [180, 200])
    await drag('groups', 1000)
    await drag('templates', 1000)
    // Both at their widest would leave the content less than it needs: the template column gives way, so far only.
    assert.deepEqual([await width(groups), await width(templates)], [400, 460])
    assert.deepEqual(
      await browser.execute(() => [document.body.style.cursor, document.body.style.userSelect]),
      ['', ''],
    )

    await (await browser.$('[title="Collapse sidebar"]')).click()
    assert.equal(await width('aside'), 48)
    await (await browser.$('[title="Expand sidebar"]')).click()
    assert.deepEqual([await width(groups), await width(templates), await width('aside')], [400, 460, 860])
  })
})
