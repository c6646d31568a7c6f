// Updates from the menu against a real signed package on a local HTTPS feed, and What's New after a version change.
// The app runs from a copy, which the install replaces with the same program built as version 0.3.3.
import assert from 'node:assert/strict'
import { execFileSync } from 'node:child_process'
import { createHash } from 'node:crypto'
import { copyFileSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs'
import https from 'node:https'
import { tmpdir } from 'node:os'
import { dirname, join } from 'node:path'
import { after, before, describe, it } from 'node:test'
import { fileURLToPath } from 'node:url'
import { app, appProcesses, menuProbe, screenshot, setTheme, startApp, startXvfb, waitFor } from './harness.mjs'

const scripts = join(dirname(fileURLToPath(import.meta.url)), '../../scripts')
const nextApp = process.env.QF_NEXT_APP
const CHECK = 'Check for Updates\u2026'
const NOTES = '## Faster lists\n\n- **Search** answers as you type\n- Smaller downloads\n\n<img src="x" onerror="window.hacked = true">'

const sha256 = (file) => createHash('sha256').update(readFileSync(file)).digest('hex')
const run = (program, args, options = {}) => (execFileSync(program, args, { encoding: 'utf8', ...options }) ?? '').trim()

// A throwaway CA and a certificate for 127.0.0.1 signed by it, made with the openssl tool.
function makeCertificates(dir) {
  const ec = ['-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:P-256', '-nodes']
  const quiet = { stdio: 'ignore' }
  writeFileSync(join(dir, 'server.ext'), 'subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n')
  run('openssl', ['req', '-x509', '-days', '2', '-subj', '/CN=Updates test CA', '-keyout', join(dir, 'ca.key'), '-out', join(dir, 'ca.pem'), ...ec], quiet)
  run('openssl', ['req', '-subj', '/CN=127.0.0.1', '-keyout', join(dir, 'server.key'), '-out', join(dir, 'server.csr'), ...ec], quiet)
  run('openssl', ['x509', '-req', '-in', join(dir, 'server.csr'), '-CA', join(dir, 'ca.pem'), '-CAkey', join(dir, 'ca.key'),
    '-CAcreateserial', '-days', '2', '-extfile', join(dir, 'server.ext'), '-out', join(dir, 'server.pem')], quiet)
  return { ca: join(dir, 'ca.pem'), key: readFileSync(join(dir, 'server.key')), cert: readFileSync(join(dir, 'server.pem')) }
}

// The update site: the feed the test sets (answered a little late, so that two quick checks overlap) and the
// package, which can be held back after part of it until the test lets it go on.
function startSite(certificates) {
  const site = { feed: null, package: null, feedRequests: 0, holdAt: null, release: null, sent: false }
  const server = https.createServer({ key: certificates.key, cert: certificates.cert }, (request, response) => {
    if (request.url === '/updates/latest.json') {
      site.feedRequests += 1
      const feed = JSON.stringify(site.feed)
      setTimeout(() => response.writeHead(200, { 'Content-Type': 'application/json' }).end(feed), 300)
    } else if (request.url === '/quillforge.tar.gz') {
      const bytes = site.package
      response.writeHead(200, { 'Content-Length': bytes.length })
      if (site.holdAt === null) return void response.end(bytes)
      const cut = Math.floor(bytes.length * site.holdAt)
      response.write(bytes.subarray(0, cut))
      site.release = () => response.end(bytes.subarray(cut), () => (site.sent = true))
    } else {
      response.writeHead(404).end()
    }
  })
  return new Promise((resolve) =>
    server.listen(0, '127.0.0.1', () => {
      site.url = (path) => `https://127.0.0.1:${server.address().port}${path}`
      site.close = () => {
        server.close()
        server.closeAllConnections()
      }
      resolve(site)
    }),
  )
}

// The version the page last ran as, read from WebKit's page storage on disk (the new process has no WebDriver).
function storedVersion(home) {
  const db = join(home, '.local/share/app.quillforge/webview/localstorage/app_localhost_0.localstorage')
  if (!existsSync(db)) return null
  try {
    const hex = run('sqlite3', ['-readonly', db, "SELECT hex(value) FROM ItemTable WHERE key = 'quillforge:lastSeenVersion'"], {
      stdio: ['ignore', 'pipe', 'ignore'],
    })
    return Buffer.from(hex, 'hex').toString('utf16le')
  } catch {
    return null
  }
}

let xvfb
let site
let work
let probe
let session
let program
let releasedFeed
let packageBytes
const restarted = []

const text = (browser) => browser.execute(() => document.body.innerText)
const dialogText = (browser) =>
  browser.execute(() => [...document.querySelectorAll('[role="dialog"]')].map((dialog) => dialog.innerText).join('\n'))

async function waitForText(browser, wanted, where = text) {
  await browser.waitUntil(async () => (await where(browser)).includes(wanted), { timeoutMsg: `no "${wanted}" in the page` })
}

// Lets the window paint what the page shows before a picture is taken; a loaded machine paints late.
async function settle(browser) {
  await browser.waitUntil(() => browser.execute(() => document.body.classList.contains('ready')))
  await browser.executeAsync((done) => requestAnimationFrame(() => requestAnimationFrame(() => done())))
  await browser.pause(500)
}

async function pictures(browser, name, themes) {
  for (const theme of themes) {
    await setTheme(browser, theme)
    await settle(browser)
    await screenshot(browser, `${name}-${theme}`)
  }
}

async function clickButton(browser, label) {
  const button = await browser.$(`//button[contains(normalize-space(.), "${label}")]`)
  await button.waitForClickable()
  await button.click()
}

before(async () => {
  assert.ok(nextApp, 'QF_NEXT_APP is not set: this build has no updater test overrides (configure with the debug preset)')
  xvfb = await startXvfb()
  work = mkdtempSync(join(tmpdir(), 'qf-updates-'))
  for (const dir of ['certificates', 'keys', 'next', 'app']) mkdirSync(join(work, dir))
  const certificates = makeCertificates(join(work, 'certificates'))
  site = await startSite(certificates)

  // The release tooling as a publisher runs it, with a key pair made for this run alone.
  const publicKey = join(work, 'keys/key.pub')
  const secretKey = join(work, 'keys/key.sec')
  run('minisign', ['-G', '-W', '-p', publicKey, '-s', secretKey], { stdio: 'ignore' })
  copyFileSync(nextApp, join(work, 'next/quillforge'))
  const packagePath = run(join(scripts, 'make-package'), [join(work, 'next')])
  writeFileSync(join(work, 'notes.md'), NOTES)
  const feedPath = run(join(scripts, 'sign-release'), ['--key', secretKey, '--package', packagePath,
    '--url', site.url('/quillforge.tar.gz'), '--version', '0.3.3', '--notes', join(work, 'notes.md')])
  releasedFeed = JSON.parse(readFileSync(feedPath, 'utf8'))
  packageBytes = readFileSync(packagePath)

  // Until the new version is published, the feed offers the running one.
  site.feed = { ...releasedFeed, version: '0.3.2' }
  program = join(work, 'app/quillforge')
  copyFileSync(app, program)
  probe = menuProbe()
  session = await startApp(xvfb.display, { binary: program, args: ['--automation'] }, {
    ...probe.env,
    QF_TEST_UPDATE_FEED_URL: site.url('/updates/latest.json'),
    QF_TEST_UPDATER_PUBKEY: readFileSync(publicKey).toString('base64'),
    QF_TEST_UPDATER_EXTRA_ROOTS: certificates.ca,
  })
})

after(async () => {
  for (const pid of restarted) {
    try {
      process.kill(pid, 'SIGTERM')
    } catch {}
  }
  // Its home goes with the session, so it must have stopped writing there first.
  if (session) await waitFor(() => appProcesses(session.home, program).length === 0, 'the restarted program to end')
  await session?.stop()
  probe?.remove()
  site?.close()
  xvfb?.stop()
  if (work) rmSync(work, { recursive: true, force: true })
})

describe('updates', () => {
  it('shows nothing for the silent start-up check, nor What\'s New on a first run', async () => {
    const { browser } = session
    await waitFor(() => site.feedRequests >= 1, 'the start-up check')
    // Past the feed's late answer, so the check has ended.
    await browser.pause(1000)
    assert.equal(await dialogText(browser), '')
    assert.ok(!(await text(browser)).includes("You're on the latest version."))
    const stored = await browser.execute(() => localStorage.getItem('quillforge:lastSeenVersion'))
    assert.equal(stored, '0.3.2')
    // What the restarted program will be judged by, read the same way.
    await waitFor(() => storedVersion(session.home) === '0.3.2', 'the first run on disk')
  })

  it('answers "Check for Updates…" without a newer version with the notice, one check for two quick choices', async () => {
    const { browser } = session
    const before = site.feedRequests
    probe.choose(CHECK)
    probe.choose(CHECK)
    await waitForText(browser, "You're on the latest version.")
    await browser.pause(500)
    assert.equal(site.feedRequests, before + 1)
    assert.equal(await dialogText(browser), '')
  })

  it('shows What\'s New once after a version change in storage', async () => {
    const { browser } = session
    await browser.execute(() => localStorage.setItem('quillforge:lastSeenVersion', '0.3.1'))
    await browser.refresh()
    await waitForText(browser, "What's New in Quillforge 0.3.2", dialogText)
    const shown = await dialogText(browser)
    assert.match(shown, /Fixed/)
    assert.match(shown, /Automatic updates now install correctly \u2014 \u201cInstall & Relaunch\u201d downloads/)
    assert.doesNotMatch(shown, /More reliable automatic updates/)
    await pictures(browser, 'whats-new', ['light', 'dark'])
    await clickButton(browser, 'Continue')
    await browser.waitUntil(async () => (await dialogText(browser)) === '')
    assert.equal(await browser.execute(() => localStorage.getItem('quillforge:lastSeenVersion')), '0.3.2')
  })

  it('offers a newer version from the menu with its notes rendered and sanitised', async () => {
    const { browser } = session
    site.feed = releasedFeed
    probe.choose(CHECK)
    await waitForText(browser, 'Update available', dialogText)
    assert.match(await dialogText(browser), /Quillforge 0\.3\.3 is available\./)
    const notes = await browser.execute(() => {
      const box = document.querySelector('.update-notes')
      return { heading: box.querySelector('h2')?.textContent, bold: box.querySelector('strong')?.textContent, html: box.innerHTML }
    })
    assert.equal(notes.heading, 'Faster lists')
    assert.equal(notes.bold, 'Search')
    assert.doesNotMatch(notes.html, /onerror|<img/)
    await pictures(browser, 'update-available', ['light', 'dark'])
  })

  it('refuses a tampered package with the native text and leaves the program as it was', async () => {
    const { browser } = session
    const before = sha256(program)
    const tampered = Buffer.from(packageBytes)
    tampered[tampered.length >> 1] ^= 0xff
    site.package = tampered
    await clickButton(browser, 'Install & Relaunch')
    await waitForText(browser, 'Update failed: the update package does not match its signature', dialogText)
    assert.equal(sha256(program), before)
    // Offered again.
    const enabled = await (await browser.$('//button[contains(., "Install & Relaunch")]')).isEnabled()
    assert.equal(enabled, true)
  })

  it('installs with progress, replaces the executable and restarts as the new version', async () => {
    const { browser, home } = session
    const [old] = appProcesses(home, program)
    assert.ok(old, 'the app runs from its copy')
    const oldFile = statSync(program).ino
    site.package = packageBytes
    site.holdAt = 0.4
    await clickButton(browser, 'Install & Relaunch')
    await waitForText(browser, 'Downloading update\u2026 40%', dialogText)
    assert.match(await dialogText(browser), /Installing…/)
    await pictures(browser, 'update-progress', ['dark'])
    const feedRequests = site.feedRequests
    site.release()

    // One limit per step: on a loaded machine the whole road, unpacking included, may take longer than one.
    await waitFor(() => site.sent, 'the rest of the package to be sent')
    // The install renames a new file over the old one.
    const replaced = () => statSync(program).ino !== oldFile
    // The page shows 100% once the download has ended; a fast machine may already have installed and restarted.
    const finished = async () => (await dialogText(browser).catch(() => '')).includes('Downloading update\u2026 100%')
    await browser.waitUntil(async () => replaced() || (await finished()), { timeoutMsg: 'the download to end' })
    await waitFor(replaced, 'the executable to be replaced')
    assert.equal(sha256(program), sha256(nextApp))
    const now = await waitFor(() => {
      const pids = appProcesses(home, program)
      return !pids.includes(old) && pids.length > 0 && pids
    }, 'a new process in place of the old one')
    restarted.push(...now)
    await waitFor(() => site.feedRequests > feedRequests, 'the new process to load its page and check the feed')
    // The new process's page runs as 0.3.3: it records that version as the one it last ran as.
    await waitFor(() => storedVersion(home) === '0.3.3', 'the page of version 0.3.3')
  })
})
