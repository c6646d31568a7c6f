// Links on both roads into the running page, second launches, and the menu bar's own item.
import assert from 'node:assert/strict'
import { spawnSync } from 'node:child_process'
import { chmodSync } from 'node:fs'
import { join } from 'node:path'
import { describe, it } from 'node:test'
import { TIMEOUT, app, appForTests, invokeFromPage } from './harness.mjs'

const link = (address) => `quillforge://import?url=${encodeURIComponent(address)}`
const firstAddress = 'https://127.0.0.1:9/first.md'
// The system hands a link over as written; its scheme in capitals is still ours (only later launches compare bytes).
const firstLink = link(firstAddress).replace('quillforge', 'QUILLFORGE')

let session
let probe

const run = appForTests(
  { program: { binary: app, args: ['--automation', firstLink] }, probe: true },
  async () => {
    ;({ session, probe } = run)
    await session.browser.waitUntil(() =>
      session.browser.execute(() => document.querySelector('[data-import-url]')?.dataset.importUrl),
    )
    await recordEvents(session.browser)
  },
)

// Records in the page every event of the two kinds the native side sends, and logs each to the console.
async function recordEvents(browser) {
  await browser.executeAsync((done) => {
    window.__received = []
    const events = ['deep-link:import-template', 'menu:check-updates']
    const subscriptions = events.map((event) => {
      const handler = window.__shell.addListener(event, (e) => {
        window.__received.push([e.event, e.payload])
        console.log(`${e.event} ${JSON.stringify(e.payload)}`)
      })
      return window.__shell.invoke('plugin:event|listen', { event, handler })
    })
    Promise.all(subscriptions).then(() => done())
  })
}

const received = (browser) => browser.execute(() => window.__received)

async function waitForReceived(browser, count) {
  await browser.waitUntil(async () => (await received(browser)).length >= count)
  return received(browser)
}

// A later start of the program, as the desktop entry or a terminal would do it (how fast it ends is measured by
// bench/shell_bench.mjs).
function launchAgain(...args) {
  return launchWith({ program: app }, ...args)
}

// `program` the program or its launcher; `display` false leaves DISPLAY out of the environment.
function launchWith({ program, display = true }, ...args) {
  const { GTK_MODULES, QF_MENU_PROBE_FIFO, ...env } = session.env
  if (!display) delete env.DISPLAY
  const result = spawnSync(program, args, { env, timeout: TIMEOUT, encoding: 'utf8' })
  return { status: result.status, stderr: result.stderr }
}

describe('deep links', () => {
  it('hands a link of the first launch to the page as the answer of frontend_ready', async () => {
    const { browser } = session
    const shown = await browser.execute(() => document.querySelector('[data-import-url]').dataset.importUrl)
    assert.equal(shown, firstAddress)
    // The page's own frontend_ready took it: nothing is parked any more.
    assert.deepEqual(await invokeFromPage(browser, 'frontend_ready'), { ok: null })
  })

  it('sends the link of a second launch to the running page, and the second process ends at once', async () => {
    const { browser } = session
    const address = 'https://127.0.0.1:9/Second Launch.md?a=1&b=2'
    // A capital scheme fails the byte test of second-launch arguments; the other argument is not a link at all.
    const ignored = launchAgain(`QUILLFORGE://import?url=${encodeURIComponent('https://127.0.0.1:9/caps.md')}`, 'notes.md')
    assert.equal(ignored.status, 0, ignored.stderr)
    const second = launchAgain(link(address))
    assert.equal(second.status, 0, second.stderr)
    assert.deepEqual(await waitForReceived(browser, 1), [['deep-link:import-template', address]])
    await browser.waitUntil(async () =>
      (await browser.execute(() => document.querySelector('[data-import-url]')?.dataset.importUrl)) === address,
    )
  })

  it('hands a second launch over before any GUI library starts: without a display, also through the launcher', async () => {
    const { browser } = session
    const before = (await received(browser)).length
    const launches = [
      { program: app, address: 'https://127.0.0.1:9/no-display.md' },
      { program: process.env.QF_LAUNCHER, address: 'https://127.0.0.1:9/launcher.md' },
    ]
    for (const [i, { program, address }] of launches.entries()) {
      const second = launchWith({ program, display: false }, link(address))
      assert.equal(second.status, 0, `${program}: ${second.stderr}`)
      await waitForReceived(browser, before + i + 1)
    }
    const events = (await received(browser)).slice(before)
    assert.deepEqual(events, launches.map(({ address }) => ['deep-link:import-template', address]))
  })

  it('refuses a peer of another user on the socket', async () => {
    const { browser, env } = session
    const before = (await received(browser)).length
    // Open the folders and the socket to everyone, so that only the peer check stands in the way.
    const socket = join(env.XDG_RUNTIME_DIR, 'app_quillforge_si.sock')
    chmodSync(session.home, 0o755)
    chmodSync(env.XDG_RUNTIME_DIR, 0o755)
    chmodSync(socket, 0o666)
    const message = `/\0quillforge\0${link('https://127.0.0.1:9/from-nobody.md')}\0`
    const peer = spawnSync(
      process.execPath,
      // Exits 0 once connected: the running instance may close the connection before the message is written.
      ['-e', `let connected = false
              const s = require('net').connect(${JSON.stringify(socket)}, () => { connected = true; s.end(${JSON.stringify(message)}) })
              s.on('close', () => process.exit(connected ? 0 : 3)); s.on('error', (e) => console.error(e.code))`],
      { uid: 65534, gid: 65534, timeout: TIMEOUT, encoding: 'utf8' },
    )
    assert.equal(peer.status, 0, `the peer did not get through to the socket: ${peer.stderr}`)
    // Connections are accepted in order: once our own launch has arrived, the other user's would have too.
    const own = launchAgain(link('https://127.0.0.1:9/own.md'))
    assert.equal(own.status, 0)
    const events = await waitForReceived(browser, before + 1)
    assert.deepEqual(events.slice(before), [['deep-link:import-template', 'https://127.0.0.1:9/own.md']])
  })
})

describe('the menu bar', () => {
  it('sends menu:check-updates with null for each choice of "Check for Updates…"', async () => {
    const { browser } = session
    const before = (await received(browser)).length
    probe.choose('Check for Updates\u2026')
    await waitForReceived(browser, before + 1)
    probe.choose('Check for Updates\u2026')
    const events = await waitForReceived(browser, before + 2)
    assert.deepEqual(events.slice(before), [
      ['menu:check-updates', null],
      ['menu:check-updates', null],
    ])
  })
})
