// What the desktop shows around the page: the web view's context menu on a real right click, the About box, and
// the report of an update check chosen from the menu. The menu probe reads the native menus and dialogs.
import assert from 'node:assert/strict'
import { execFileSync } from 'node:child_process'
import { after, describe, it } from 'node:test'
import {
  appForTests,
  invokeFromPage,
  screenPoint,
  screenshotBothThemes,
  screenshotFile,
  windowFlags,
  xdotoolOn,
} from './harness.mjs'

// The harness's update feed is a port where nothing listens: every check fails.
let xvfb
let session
let probe

const run = appForTests(
  { library: { work: { notes: '---\nname: "Notes"\n---\n\nfirst line\n' } }, probe: true },
  async () => {
    ;({ xvfb, session, probe } = run)
    await session.browser.waitUntil(() => session.browser.execute(() => document.body.classList.contains('ready')))
  },
)

const xdotool = (...args) => xdotoolOn(xvfb.display, ...args)

// Right-clicks the centre of `selector` and answers the items of the popup menus open once the web view has
// offered its context menu for that click; [] when none opened. The offer is counted before the app's handler
// decides, and the menu it lets through is open when the handler returns, so a report that counts the offer shows
// that menu or, when it shows none, that none will open.
async function menusAfterRightClick(selector) {
  const { contextMenus } = await probe.report()
  const { x, y } = await screenPoint(session.browser, selector)
  xdotool('mousemove', String(x), String(y))
  xdotool('click', '3')
  const { menus } = await probe.until((report) => report.contextMenus > contextMenus && report, 'the context menu\'s offer')
  return menus.map((items) => items.map((item) => item.replaceAll('_', '')))
}

// Closes the open popup menus with Escape, and waits until they are gone: a key still on its way when the About box
// opens would reach that modal box instead.
async function closeMenus() {
  if ((await probe.report()).menus.length === 0) return
  xdotool('key', 'Escape')
  await probe.until((report) => report.menus.length === 0, 'the menus to close')
}

describe('the web view\'s context menu', () => {
  after(closeMenus)

  it('shows nothing on a right click outside a text field', async () => {
    assert.deepEqual(await menusAfterRightClick('[data-drag-region]'), [])
  })

  it('offers only editing in a text field', async () => {
    const menus = await menusAfterRightClick('input')
    assert.equal(menus.length, 1, JSON.stringify(menus))
    const [items] = menus
    for (const wanted of ['Cut', 'Copy', 'Paste', 'Select All']) assert.ok(items.includes(wanted), JSON.stringify(items))
    const editing = new Set(['Cut', 'Copy', 'Paste', 'Paste As Plain Text', 'Delete', 'Select All', '-'])
    assert.deepEqual(items.filter((item) => !editing.has(item)), [])
    assert.notEqual(items[0], '-')
    assert.notEqual(items.at(-1), '-')
    await closeMenus()
  })
})

describe('the About box', () => {
  it('shows the app\'s icon', async () => {
    probe.choose('About Quillforge')
    // Drawn, so that the picture below shows it.
    const { aboutLogos } = await probe.until((report) => {
      const flags = windowFlags(report, 'About Quillforge')
      return flags.has('mapped') && flags.has('drawn') && report
    }, 'the About box to be drawn')
    assert.deepEqual(aboutLogos, ['64x64'])
    const box = xdotool('search', '--sync', '--onlyvisible', '--name', '^About Quillforge$').split('\n')[0]
    execFileSync('import', ['-window', 'root', '-crop', '1280x800+0+0', '+repage', screenshotFile('about-dark')], {
      env: { ...process.env, DISPLAY: xvfb.display },
    })
    xdotool('windowfocus', '--sync', box)
    xdotool('key', 'Escape')
    // Modal while it is open: gone before the page is used again.
    await probe.until((report) => !report.windows.some((window) => window.text === 'About Quillforge'), 'the About box to close')
  })
})

describe('an update check chosen from the menu', () => {
  it('reports its failure with the error\'s text, where the start-up check stayed silent', async () => {
    const { browser } = session
    const alerts = () =>
      browser.execute(() => [...document.querySelectorAll('[role="alert"]')].map((alert) => alert.innerText.trim()))
    assert.deepEqual(await alerts(), [])
    const { err } = await invokeFromPage(browser, 'plugin:updater|check')
    assert.ok(err, 'the check did not fail')

    probe.choose('Check for Updates\u2026')
    await browser.waitUntil(async () => (await alerts()).length === 1, { timeoutMsg: 'no report of the failed check' })
    assert.deepEqual(await alerts(), [`Update check failed: ${err}`])
    await screenshotBothThemes(browser, 'update-check-failed')
    await (await browser.$('[aria-label="Dismiss"]')).click()
    await browser.waitUntil(async () => (await alerts()).length === 0, { timeoutMsg: 'the report stayed' })
  })
})
