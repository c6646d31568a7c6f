// The title bar in the real window: theme, settings with the real folder chooser, moving the window, iCloud state.
import assert from 'node:assert/strict'
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { after, before, describe, it } from 'node:test'
import {
  chooseFolderInPicker,
  makeLibrary,
  menuProbe,
  screenshotBothThemes,
  startApp,
  textOf,
  waitForGone,
  waitForText,
  xdotoolOn,
  xvfbForTests,
} from './harness.mjs'

const xvfb = xvfbForTests()

const xdotool = (...args) => xdotoolOn(xvfb.display, ...args)

const THEME_BUTTON = 'button[title^="Theme: "]'
const themeButton = (browser) => browser.$(THEME_BUTTON)
const rootClass = (browser) => browser.execute(() => document.documentElement.className)
const settingsPanel = (browser) => browser.$('[role="dialog"]')

describe('the title bar', () => {
  let session
  let probe
  let first
  let second

  before(async () => {
    first = makeLibrary({ alpha: { intro: '---\nname: "Intro"\n---\nHello' } })
    second = makeLibrary({ beta: { notes: '---\nname: "Notes"\n---\nWorld' } })
    probe = menuProbe()
    session = await startApp(xvfb.display, undefined, probe.env, { rootFolder: first.root })
    await session.browser.$('header.title-bar').waitForExist()
  })

  after(async () => {
    await session?.stop()
    probe?.remove()
    first?.remove()
    second?.remove()
  })

  it('cycles the theme through its three states and keeps the choice across a reload', async () => {
    const { browser } = session
    assert.equal(await textOf(browser, THEME_BUTTON), 'System')
    // The window's system scheme is light under Xvfb.
    assert.equal(await rootClass(browser), 'light')
    const seen = []
    for (let click = 0; click < 3; click += 1) {
      await themeButton(browser).click()
      seen.push([await textOf(browser, THEME_BUTTON), await rootClass(browser)])
    }
    assert.deepEqual(seen, [
      ['Light', 'light'],
      ['Dark', 'dark'],
      ['System', 'light'],
    ])

    await themeButton(browser).click()
    await themeButton(browser).click()
    await browser.refresh()
    await waitForText(browser, THEME_BUTTON, 'Dark')
    assert.equal(await rootClass(browser), 'dark')
    await themeButton(browser).click()
  })

  it('opens the settings with Control and ",", and changes the folder through the real chooser', async () => {
    const { browser } = session
    await waitForText(browser, 'aside', 'alpha')
    await browser.keys(['Control', ','])
    const panel = settingsPanel(browser)
    await panel.waitForDisplayed()
    assert.match(await textOf(browser, '[role="dialog"]'), /Settings\s+Library Folder\s+Current location:/)
    const path = panel.$('[data-root-folder]')
    assert.equal(await textOf(browser, '[data-root-folder]'), first.root)
    assert.equal(await path.getAttribute('title'), first.root)

    await screenshotBothThemes(browser, 'titlebar-settings')

    await panel.$('button=Change Folder').click()
    await browser.waitUntil(async () => (await panel.$('button*=Selecting...').isExisting()))
    await chooseFolderInPicker({ xvfb, probe, session }, second.root)
    await waitForText(browser, '[data-root-folder]', second.root)
    await panel.$('button=Change Folder').waitForExist()
    await waitForText(browser, 'aside', 'beta')
    const settings = JSON.parse(readFileSync(join(session.env.XDG_DATA_HOME, 'app.quillforge/settings.json'), 'utf8'))
    assert.equal(settings.rootFolder, second.root)
    assert.ok(existsSync(join(first.root, 'alpha/intro/template.md')))

    await panel.$('button=Close').click()
    await waitForGone(browser, '[role="dialog"]')
  })

  it('moves the window when the bar is dragged', async () => {
    const { browser } = session
    const before = await browser.getWindowRect()
    const window = xdotool('search', '--onlyvisible', '--name', '^Quillforge$').split('\n')[0]
    const geometry = Object.fromEntries(
      xdotool('getwindowgeometry', '--shell', window)
        .split('\n')
        .map((line) => line.split('=')),
    )
    // The page sits under the menu bar: its top is the window's height less the page's own.
    const pageHeight = await browser.execute(() => window.innerHeight)
    const x = Number(geometry.X) + 200
    const y = Number(geometry.Y) + Number(geometry.HEIGHT) - pageHeight + 24
    xdotool('mousemove', '--sync', String(x), String(y))
    xdotool('mousedown', '1')
    // The press starts the move through the page, and the move holds the pointer from then on: only then do the
    // motions go to the move rather than to the page.
    await probe.until((report) => report.pointer === 'grabbed', 'the window move to start')
    for (let step = 1; step <= 10; step += 1) xdotool('mousemove', '--sync', String(x + step * 15), String(y + step * 10))
    xdotool('mouseup', '1')
    await browser.waitUntil(async () => (await browser.getWindowRect()).x !== before.x, {
      timeoutMsg: 'the window did not move',
    })
    const moved = await browser.getWindowRect()
    assert.deepEqual([moved.x - before.x, moved.y - before.y, moved.width, moved.height], [150, 100, before.width, before.height])
  })
})

describe('the iCloud indicator', () => {
  let session
  let base

  before(async () => {
    base = mkdtempSync(join(tmpdir(), 'qf-icloud-'))
    const root = join(base, 'Mobile Documents/com~apple~CloudDocs/Prompts')
    mkdirSync(join(root, 'work/review'), { recursive: true })
    writeFileSync(join(root, 'work/review/template.md'), '---\nname: "Review"\n---\nText')
    writeFileSync(join(root, 'work/.notes.md.icloud'), '')
    writeFileSync(join(root, 'work/review/.draft.md.icloud'), '')
    session = await startApp(xvfb.display, undefined, {}, { rootFolder: root })
    await session.browser.$('header.title-bar').waitForExist()
  })

  after(async () => {
    await session?.stop()
    rmSync(base, { recursive: true, force: true })
  })

  it('counts the placeholders, forces the download and shows what the library then reports', async () => {
    const { browser } = session
    const indicator = browser.$('[data-icloud]')
    await waitForText(browser, '[data-icloud]', '2 pending')
    assert.equal(await indicator.getAttribute('title'), '2 item(s) not downloaded from iCloud \u2014 click to force download')

    // Nothing arrives on this system: the one-byte read finds no file, so the placeholders stay and so does the count.
    await indicator.click()
    await browser.waitUntil(async () => (await textOf(browser, '[data-icloud]')) === '2 pending' && (await indicator.isEnabled()))

    rmSync(join(base, 'Mobile Documents/com~apple~CloudDocs/Prompts/work/.notes.md.icloud'))
    rmSync(join(base, 'Mobile Documents/com~apple~CloudDocs/Prompts/work/review/.draft.md.icloud'))
    await waitForText(browser, '[data-icloud]', 'Synced')
    assert.equal(await browser.$('[data-icloud]').getAttribute('title'), 'All iCloud content downloaded')
  })
})
