// What the desktop shows around the page: the web view's context menu on a real right click, the About box, and
// the report of an update check chosen from the menu. The menu probe reads the native menus and dialogs.
import assert from 'node:assert/strict'
import { execFileSync, spawnSync } from 'node:child_process'
import { after, describe, it } from 'node:test'
import {
  appForTests,
  invokeFromPage,
  pause,
  screenPoint,
  screenshotBothThemes,
  screenshotFile,
  TIMEOUT,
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


// The items of the open popup menus, once the menu has had time to open; [] when none opened.
async function openMenus() {
  await pause(1000)
  const menus = (await probe.report()).filter((line) => line.startsWith('menu: '))
  return menus.map((line) =>
    line
      .slice('menu: '.length)
      .split('|')
      .map((item) => item.replaceAll('_', '')),
  )
}

async function rightClick(selector) {
  const { x, y } = await screenPoint(session.browser, selector)
  xdotool('mousemove', String(x), String(y))
  xdotool('click', '3')
}

describe('the web view\'s context menu', () => {
  after(() => spawnSync('xdotool', ['key', 'Escape'], { env: { ...process.env, DISPLAY: xvfb.display } }))

  it('shows nothing on a right click outside a text field', async () => {
    await rightClick('[data-drag-region]')
    assert.deepEqual(await openMenus(), [])
  })

  it('offers only editing in a text field', async () => {
    await rightClick('input')
    const menus = await openMenus()
    assert.equal(menus.length, 1, JSON.stringify(menus))
    const [items] = menus
    for (const wanted of ['Cut', 'Copy', 'Paste', 'Select All']) assert.ok(items.includes(wanted), JSON.stringify(items))
    const editing = new Set(['Cut', 'Copy', 'Paste', 'Paste As Plain Text', 'Delete', 'Select All', '-'])
    assert.deepEqual(items.filter((item) => !editing.has(item)), [])
    assert.notEqual(items[0], '-')
    assert.notEqual(items.at(-1), '-')
    xdotool('key', 'Escape')
  })
})

describe('the About box', () => {
  it('shows the app\'s icon', async () => {
    probe.choose('About Quillforge')
    let about
    for (const deadline = Date.now() + TIMEOUT; !about && Date.now() < deadline; await pause(200))
      about = (await probe.report()).find((line) => line.startsWith('about-logo: '))
    assert.equal(about, 'about-logo: 64x64')
    const box = xdotool('search', '--sync', '--onlyvisible', '--name', '^About Quillforge$').split('\n')[0]
    await pause(500)
    execFileSync('import', ['-window', 'root', '-crop', '1280x800+0+0', '+repage', screenshotFile('about-dark')], {
      env: { ...process.env, DISPLAY: xvfb.display },
    })
    xdotool('windowfocus', '--sync', box)
    xdotool('key', 'Escape')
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
