// What the desktop shows around the page: the web view's context menu on a real right click. The menu probe reads
// the native menus.
import assert from 'node:assert/strict'
import { execFileSync, spawnSync } from 'node:child_process'
import { after, before, describe, it } from 'node:test'
import { invokeFromPage, makeLibrary, menuProbe, startApp, startXvfb, TIMEOUT } from './harness.mjs'

let xvfb
let session
let probe
let library

const xdotool = (...args) =>
  execFileSync('xdotool', args, { env: { ...process.env, DISPLAY: xvfb.display }, encoding: 'utf8', timeout: TIMEOUT }).trim()
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms))

before(async () => {
  library = makeLibrary({ work: { notes: '---\nname: "Notes"\n---\n\nfirst line\n' } })
  xvfb = await startXvfb()
  probe = menuProbe()
  session = await startApp(xvfb.display, undefined, probe.env, { rootFolder: library.root })
  await session.browser.waitUntil(() => session.browser.execute(() => document.body.classList.contains('ready')))
})

after(async () => {
  await session?.stop()
  xvfb?.stop()
  probe?.remove()
  library?.remove()
})

// The screen point at the centre of the page's element that `selector` finds.
async function screenPoint(selector) {
  const { browser } = session
  const { ok: origin } = await invokeFromPage(browser, 'plugin:window|inner_position')
  const { ok: size } = await invokeFromPage(browser, 'plugin:window|inner_size')
  const page = await browser.execute((selector) => {
    const rect = document.querySelector(selector).getBoundingClientRect()
    return { x: rect.left + rect.width / 2, y: rect.top + rect.height / 2, height: window.innerHeight }
  }, selector)
  // The menu bar sits above the page inside the window's client area.
  return { x: Math.round(origin.x + page.x), y: Math.round(origin.y + size.height - page.height + page.y) }
}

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
  const { x, y } = await screenPoint(selector)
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
