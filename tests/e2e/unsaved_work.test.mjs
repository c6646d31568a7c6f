// Unsaved edits in the real window on every road that would replace the editor: a rename carries them over, a search
// keeps them open, and a new item, a change of library folder and an import ask first. Each answer is checked on disk.
import assert from 'node:assert/strict'
import { spawnSync } from 'node:child_process'
import { existsSync, readFileSync } from 'node:fs'
import { join } from 'node:path'
import { after, before, describe, it } from 'node:test'
import {
  app,
  appForTests,
  chooseFolderInPicker,
  screenshotBothThemes,
  serveText,
  textOf,
  TIMEOUT,
  waitForGone,
  waitForText,
} from './harness.mjs'
import { menuChoice, row, startRename, waitForRows } from './sidebar.mjs'

const template = (name, body) => `---\nname: "${name}"\n---\n${body}`
const IMPORTED = '---\nname: "Code Review"\n---\nReview this code.\n'

let server
let library
let browser

before(async () => {
  server = await serveText(IMPORTED)
})

const run = appForTests(
  {
    library: {
      work: { report: template('Report', 'Report body.'), notes: template('Notes', 'Notes body.') },
      email: { welcome: template('Welcome', 'Welcome body.') },
    },
    probe: true,
  },
  async () => {
    ;({ browser, library } = run)
    await waitForText(browser, 'aside', 'work')
  },
)

after(() => server?.close())

const file = (...path) => join(library.root, ...path, 'template.md')
const onDisk = (...path) => (existsSync(file(...path)) ? readFileSync(file(...path), 'utf8') : null)
const editorText = () => browser.execute(() => document.querySelector('main textarea')?.value ?? null)
const breadcrumb = async () => (await textOf(browser, 'main nav')).replace(/\s+/g, ' ')
const question = () => browser.$('//div[@role="dialog"][contains(., "Unsaved Changes")]')
const questionShown = () =>
  browser.execute(() => [...document.querySelectorAll('[role="dialog"]')].some((d) => d.textContent.includes('Unsaved Changes')))

async function open(group, name) {
  await (await row(browser, 'groups', group)).click()
  await (await row(browser, 'templates', name)).click()
  await browser.waitUntil(async () => (await breadcrumb()) === `${group} / ${name}` && (await editorText()) !== null)
}

// One key action per character: the driver drops the second of two equal characters sent in one action.
async function type(text) {
  for (const character of text) await browser.keys(character)
}

async function typeAtEnd(text) {
  await browser.execute(() => {
    const area = document.querySelector('main textarea')
    area.focus()
    area.setSelectionRange(area.value.length, area.value.length)
  })
  await type(text)
  await waitForText(browser, 'main', 'Unsaved')
}

async function waitForEditor(text) {
  await browser.waitUntil(async () => (await editorText()) === text, {
    timeoutMsg: `the editor never held ${JSON.stringify(text)}; last ${JSON.stringify(await editorText())}`,
  })
}

async function waitForDisk(path, pattern) {
  await browser.waitUntil(async () => pattern.test(onDisk(...path) ?? ''), {
    timeoutMsg: `${path.join('/')} never matched ${pattern}; last ${JSON.stringify(onDisk(...path))}`,
  })
}

// Waits until `element` is shown, letting the page draw two frames before each look: a dialog that scrolls its own
// content was seen to stay in its fade-in under Xvfb until something drew a frame.
async function waitShown(element) {
  await browser.waitUntil(
    async () => {
      await browser.executeAsync((done) => requestAnimationFrame(() => requestAnimationFrame(() => done())))
      return (await element.isExisting()) && (await element.isDisplayed())
    },
    { timeoutMsg: `${element.selector} was never shown` },
  )
}

async function answer(label) {
  const button = await question().$(`.//button[normalize-space(.)="${label}"]`)
  await waitShown(button)
  await button.click()
  await browser.waitUntil(async () => !(await questionShown()), { timeoutMsg: 'the question never closed' })
}

// Types a name into the open new-item dialog and creates it.
async function createNamed(opener, name) {
  await (await browser.$(opener)).click()
  const field = await browser.$('[role="dialog"] input')
  await waitShown(field)
  await field.setValue(name)
  await browser.keys('Enter')
}

const pictures = (name) => screenshotBothThemes(browser, name)

describe('unsaved work', () => {
  it('keeps the edits through a rename of the open template and of its group, and saves them where the files went', async () => {
    await open('work', 'Report')
    await typeAtEnd(' Edited.')
    await startRename(browser, 'templates', 'Report')
    await type('Summary')
    await browser.keys('Enter')
    await waitForRows(browser, 'templates', ['Notes', 'Summary'])
    await startRename(browser, 'groups', 'work')
    await type('Job')
    await browser.keys('Enter')
    await browser.waitUntil(async () => (await breadcrumb()) === 'job / Summary')
    assert.equal(await editorText(), 'Report body. Edited.')
    assert.equal(await questionShown(), false)
    assert.match(await textOf(browser, 'main'), /Unsaved/)
    assert.equal(onDisk('work', 'report'), null)
    assert.match(onDisk('job', 'summary'), /name: "Summary"/)
    assert.doesNotMatch(onDisk('job', 'summary'), /Edited/)

    await browser.keys(['Control', 's'])
    await waitForDisk(['job', 'summary'], /name: "Summary"[\s\S]*Report body\. Edited\.$/)
    await browser.waitUntil(async () => !(await textOf(browser, 'main')).includes('Unsaved'))
  })

  it('asks before a new template or group takes the editor\'s place, and follows each answer', async () => {
    await open('job', 'Notes')
    await typeAtEnd(' One.')
    await createNamed('button=New Template', 'Draft')
    await waitShown(await question())
    await answer('Cancel')
    assert.equal(existsSync(join(library.root, 'job/draft')), false)
    assert.equal(await breadcrumb(), 'job / Notes')
    assert.equal(await editorText(), 'Notes body. One.')

    await createNamed('button=New Template', 'Draft')
    await answer('Discard')
    await browser.waitUntil(async () => (await breadcrumb()) === 'job / Draft')
    assert.ok(existsSync(file('job', 'draft')))
    assert.equal(onDisk('job', 'notes'), template('Notes', 'Notes body.'))

    await open('job', 'Notes')
    await waitForEditor('Notes body.')
    await typeAtEnd(' Two.')
    await createNamed('[aria-label="Create group"]', 'Later')
    await answer('Save')
    await browser.waitUntil(async () => (await breadcrumb()) === 'later')
    assert.ok(existsSync(join(library.root, 'later')))
    assert.match(onDisk('job', 'notes'), /Notes body\. Two\./)
  })

  it('keeps a modified template open while a search hides it, and forgets the edits of one that is deleted', async () => {
    await open('email', 'Welcome')
    await typeAtEnd(' Hi.')
    const search = await browser.$('input[placeholder="Search..."]')
    await search.setValue('zzz')
    await waitForText(browser, '[data-column="groups"]', 'No groups match "zzz"')
    assert.equal(await breadcrumb(), 'email / Welcome')
    assert.equal(await editorText(), 'Welcome body. Hi.')
    await browser.keys(['Control', 's'])
    await waitForDisk(['email', 'welcome'], /Welcome body\. Hi\./)
    // Saved, the work no longer holds the search's rule back: the hidden group's selection goes, and the editor with
    // it, without another keystroke in the search field.
    await browser.waitUntil(async () => (await breadcrumb()) === 'Select a group to get started', {
      timeoutMsg: 'the hidden group stayed selected after the save',
    })
    assert.equal(await browser.execute(() => document.querySelector('[data-column="templates"]') === null), true)
    assert.equal(await editorText(), null)
    await search.click()
    await browser.keys('Escape')
    await waitForRows(browser, 'groups', ['email1', 'job3', 'later'])

    await open('email', 'Welcome')
    await typeAtEnd(' Bye.')
    await menuChoice(browser, 'templates', 'Welcome', 'Delete')
    const confirmDelete = await browser.$('[role="dialog"]').$('button=Delete')
    await waitShown(confirmDelete)
    await confirmDelete.click()
    await waitForRows(browser, 'templates', [])
    // Nothing left on screen to ask about: the next navigation goes at once.
    await (await row(browser, 'groups', 'job')).click()
    await browser.waitUntil(async () => (await breadcrumb()) === 'job')
    assert.equal(await questionShown(), false)
  })

  it('asks before the library folder changes, even to the same folder, and follows each answer', async () => {
    await open('job', 'Summary')
    await typeAtEnd(' Three.')
    await browser.keys(['Control', ','])
    const changeFolder = () => browser.$('//div[@role="dialog"]//button[contains(., "Change Folder")]')
    await waitShown(await changeFolder())
    await (await changeFolder()).click()
    await waitShown(await question())
    await pictures('unsaved-question-over-settings')
    await answer('Cancel')
    assert.equal(await (await changeFolder()).isEnabled(), true)

    await (await changeFolder()).click()
    await answer('Save')
    await chooseFolderInPicker(run, library.root)
    await waitForDisk(['job', 'summary'], /Report body\. Edited\. Three\./)
    await (await changeFolder()).waitForEnabled()

    await browser.keys('Escape')
    await waitForGone(browser, '[role="dialog"]')
    await open('job', 'Summary')
    await typeAtEnd(' Four.')
    await browser.keys(['Control', ','])
    await waitShown(await changeFolder())
    await (await changeFolder()).click()
    await answer('Discard')
    await chooseFolderInPicker(run, library.root)
    await (await changeFolder()).waitForEnabled()
    await browser.keys('Escape')
    await waitForGone(browser, '[role="dialog"]')
    // The same folder again: the library is read anew, and so is the template, without the discarded edit.
    await waitForEditor('Report body. Edited. Three.')
    assert.doesNotMatch(onDisk('job', 'summary'), /Four/)
  })

  it('asks before an import from a link takes the editor\'s place, and follows each answer', async () => {
    const link = `quillforge://import?url=${encodeURIComponent(server.url('/review.md'))}`
    const launch = () => {
      const result = spawnSync(app, [link], { env: run.session.env, timeout: TIMEOUT, encoding: 'utf8' })
      assert.equal(result.status, 0, result.stderr)
    }
    const importButton = () => browser.$('//div[@role="dialog"]//button[normalize-space(.)="Import"]')
    await open('job', 'Summary')
    await typeAtEnd(' Five.')
    launch()
    await waitShown(await importButton())
    await (await importButton()).click()
    await waitShown(await question())
    await pictures('unsaved-question-over-import')
    await answer('Cancel')
    assert.equal(await (await importButton()).isDisplayed(), true)
    assert.equal(existsSync(join(library.root, 'email/code-review')), false)

    await (await importButton()).click()
    // Into the first group, which the dialog chose.
    await answer('Discard')
    await browser.waitUntil(async () => (await breadcrumb()) === 'email / Code Review')
    assert.ok(existsSync(file('email', 'code-review')))
    assert.doesNotMatch(onDisk('job', 'summary'), /Five/)

    await open('job', 'Summary')
    await typeAtEnd(' Six.')
    launch()
    await waitShown(await importButton())
    await (await importButton()).click()
    await answer('Save')
    await browser.waitUntil(async () => (await breadcrumb()) === 'email / Code Review')
    assert.ok(existsSync(file('email', 'code-review-1')))
    assert.match(onDisk('job', 'summary'), /Three\. Six\./)
  })
})
