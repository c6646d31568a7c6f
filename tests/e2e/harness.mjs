// Starts what an end-to-end test needs: a private X server, WebKit's WebDriver and the app driven by it, with a
// fresh HOME, and stops them again. Displays and ports are chosen free, so runs can share the machine.
import { execFileSync, spawn, spawnSync } from 'node:child_process'
import {
  closeSync,
  constants,
  existsSync,
  mkdirSync,
  mkdtempSync,
  openSync,
  readFileSync,
  readdirSync,
  readlinkSync,
  realpathSync,
  rmSync,
  writeFileSync,
  writeSync,
} from 'node:fs'
import http from 'node:http'
import net from 'node:net'
import { tmpdir } from 'node:os'
import { dirname, join } from 'node:path'
import { after, before } from 'node:test'
import { fileURLToPath } from 'node:url'
import { remote } from 'webdriverio'

export const app = process.env.QF_APP

// One generous limit for every wait: a cold debug build on a loaded machine is slow to show its first window.
export const TIMEOUT = 30000

const screenshotDir = join(dirname(fileURLToPath(import.meta.url)), '../../build/screenshots')

export async function startXvfb() {
  // No auto-repeat: on a loaded machine a key held down by a descheduled xdotool would be typed twice.
  const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1920x1080x24', '-nolisten', 'tcp', '-r'], {
    // Its probing of taken display numbers is noise on stderr.
    stdio: ['ignore', 'ignore', 'ignore', 'pipe'],
  })
  const display = await new Promise((resolve, reject) => {
    let text = ''
    xvfb.stdio[3].on('data', (chunk) => {
      text += chunk
      if (text.includes('\n')) resolve(`:${text.trim()}`)
    })
    xvfb.on('exit', (code) => reject(new Error(`Xvfb ended with ${code}`)))
  })
  return { display, stop: () => xvfb.kill() }
}

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer()
    server.on('error', reject)
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address()
      server.close(() => resolve(port))
    })
  })
}

async function waitForPort(port, deadline = Date.now() + TIMEOUT) {
  for (;;) {
    const open = await new Promise((resolve) => {
      const socket = net.connect(port, '127.0.0.1', () => {
        socket.end()
        resolve(true)
      })
      socket.on('error', () => resolve(false))
    })
    if (open) return
    if (Date.now() > deadline) throw new Error(`nothing listens on port ${port}`)
    await new Promise((resolve) => setTimeout(resolve, 50))
  }
}

// A fresh home for the app: its settings, page storage and runtime folder all live inside.
export function freshHome() {
  const home = mkdtempSync(join(tmpdir(), 'qf-e2e-'))
  const env = {
    HOME: home,
    XDG_DATA_HOME: join(home, '.local/share'),
    XDG_CONFIG_HOME: join(home, '.config'),
    XDG_CACHE_HOME: join(home, '.cache'),
    XDG_RUNTIME_DIR: join(home, 'run'),
  }
  mkdirSync(env.XDG_RUNTIME_DIR, { mode: 0o700 })
  return { home, env, remove: () => rmSync(home, { recursive: true, force: true }) }
}

// The app (or another program given as { binary, args }) under WebDriver; `browser` is a session on its window.
// `extraEnv` is added to the app's environment; `env` in the answer is what a second launch of the app needs.
// `rootFolder`, when given, is stored as the library folder before the app starts; `requestTimeout` is how long, in
// ms, the client waits for the driver's answer to one request.
export async function startApp(display, program = { binary: app, args: ['--automation'] }, extraEnv = {}, { rootFolder, requestTimeout } = {}) {
  const home = freshHome()
  if (rootFolder !== undefined) writeSettings(home.env, { rootFolder })
  const env = {
    ...process.env,
    ...home.env,
    DISPLAY: display,
    ASAN_OPTIONS: 'detect_leaks=0',
    NO_AT_BRIDGE: '1',
    // Update checks never leave the machine: a port where nothing listens, unless a test serves its own feed.
    QF_TEST_UPDATE_FEED_URL: 'https://127.0.0.1:9/updates/latest.json',
    ...extraEnv,
  }
  const port = await freePort()
  const driver = spawn('WebKitWebDriver', [`--port=${port}`], { env, stdio: ['ignore', 'ignore', 'inherit'] })
  await waitForPort(port)
  const browser = await remote({
    hostname: '127.0.0.1',
    port,
    logLevel: 'error',
    waitforTimeout: TIMEOUT,
    ...(requestTimeout === undefined ? {} : { connectionRetryTimeout: requestTimeout }),
    capabilities: {
      'wdio:enforceWebDriverClassic': true,
      'webkitgtk:browserOptions': program,
    },
  })
  return {
    browser,
    home: home.home,
    env,
    async stop() {
      await browser.deleteSession().catch(() => {})
      driver.kill()
      // WebKit's helper processes write their caches into the home until they end.
      await waitFor(() => processesWithHome(home.home).length === 0, 'the app to end').catch(() => {})
      home.remove()
    },
  }
}

// Registers hooks that start a private X server before the file's tests and stop it after them. The answer is that
// server (its display and stop) once it has started.
export function xvfbForTests() {
  const xvfb = {}
  before(async () => {
    Object.assign(xvfb, await startXvfb())
  })
  after(() => xvfb.stop?.())
  return xvfb
}

// Registers hooks that start, before the file's tests, a private X server, the library that makeLibrary makes of
// `library` (none when it is not given) and the app with that library as its folder, and that stop them all after
// the tests. `program` and `env` go to startApp; `chosen: false` leaves the library unchosen, as on a first run;
// `probe: true` starts the app with a menu probe. `options` may be an async function that answers them, for what
// must be ready first; `started` runs once the app is up. Both run inside the one hook because the test runner
// runs a file's top-level before hooks side by side. The answer holds xvfb, library, probe, session and browser
// once they have started.
export function appForTests(options = {}, started = () => {}) {
  const run = {}
  before(async () => {
    const { library, program, env = {}, chosen = true, probe = false } =
      typeof options === 'function' ? await options() : options
    run.xvfb = await startXvfb()
    if (library) run.library = makeLibrary(library)
    if (probe) run.probe = menuProbe()
    run.session = await startApp(run.xvfb.display, program, { ...run.probe?.env, ...env }, {
      rootFolder: chosen ? run.library?.root : undefined,
    })
    run.browser = run.session.browser
    await started()
  })
  after(async () => {
    await run.session?.stop()
    run.xvfb?.stop()
    run.probe?.remove()
    run.library?.remove()
  })
  return run
}

// Calls a command from the page and answers { ok } or { err } with the rejection's text.
export function invokeFromPage(browser, cmd, args = {}) {
  return browser.executeAsync(
    (cmd, args, done) => {
      window.__shell.invoke(cmd, args).then(
        (ok) => done({ ok }),
        (err) => done({ err }),
      )
    },
    cmd,
    args,
  )
}

// Processes that run with `home` as their HOME, of the program `binary` when given.
function processesWithHome(home, binary) {
  const pids = []
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue
    try {
      if (binary && readlinkSync(`/proc/${entry}/exe`) !== binary) continue
      if (readFileSync(`/proc/${entry}/environ`, 'utf8').split('\0').includes(`HOME=${home}`)) pids.push(Number(entry))
    } catch {}
  }
  return pids
}

// The processes of `program` (the app by default, not WebKit's) that run with `home` as their HOME.
export function appProcesses(home, program = app) {
  return processesWithHome(home, realpathSync(program))
}

// Answers what `condition` (which may be async) answers once that is true.
export async function waitFor(condition, what, deadline = Date.now() + TIMEOUT) {
  for (;;) {
    const value = await condition()
    if (value) return value
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`)
    await new Promise((resolve) => setTimeout(resolve, 100))
  }
}

// The app's settings file inside a fresh home's data folder.
export function writeSettings(env, settings) {
  const dir = join(env.XDG_DATA_HOME, 'app.quillforge')
  mkdirSync(dir, { recursive: true })
  writeFileSync(join(dir, 'settings.json'), JSON.stringify(settings))
}

// A library folder on disk from { group: { templateId: 'template.md text' or { 'file.md': text, ... } } }.
export function makeLibrary(groups = {}) {
  const root = mkdtempSync(join(tmpdir(), 'qf-library-'))
  for (const [group, templates] of Object.entries(groups)) {
    mkdirSync(join(root, group), { recursive: true })
    for (const [template, files] of Object.entries(templates)) {
      const dir = join(root, group, template)
      mkdirSync(dir, { recursive: true })
      const byName = typeof files === 'string' ? { 'template.md': files } : files
      for (const [name, text] of Object.entries(byName)) writeFileSync(join(dir, name), text)
    }
  }
  return { root, remove: () => rmSync(root, { recursive: true, force: true }) }
}

// Puts the page in the light or dark theme by the root element's class, as the theme switch does.
export async function setTheme(browser, theme) {
  await browser.execute((dark) => document.documentElement.classList.toggle('dark', dark), theme === 'dark')
  // Let transitions settle, then wait for two fresh frames: a loaded machine may paint late.
  await new Promise((resolve) => setTimeout(resolve, 300))
  await browser.executeAsync((done) => requestAnimationFrame(() => requestAnimationFrame(() => done())))
}

// Answers the path of build/screenshots/NAME.png, with its folder made.
export function screenshotFile(name) {
  mkdirSync(screenshotDir, { recursive: true })
  return join(screenshotDir, `${name}.png`)
}

// Writes build/screenshots/NAME.png of the window's page.
export async function screenshot(browser, name) {
  await browser.saveScreenshot(screenshotFile(name))
}

// Writes build/screenshots/NAME-light.png and NAME-dark.png of the window's page. `settled` waits for the theme's
// transitions to end before each picture; `backToLight` leaves the page in the light theme afterwards.
export async function screenshotBothThemes(browser, name, { settled = false, backToLight = false } = {}) {
  for (const theme of ['light', 'dark']) {
    await setTheme(browser, theme)
    // What the picture waits for is the theme's transitions. A spinner turns for as long as its work lasts, and
    // WebKit keeps listing a finished transition of content it skips (content-visibility: auto) until it is shown.
    if (settled) {
      const running = () =>
        browser.execute(() =>
          document
            .getAnimations()
            .filter((animation) => animation.playState !== 'finished' && animation.effect?.getComputedTiming().iterations !== Infinity)
            .map((animation) => animation.transitionProperty ?? animation.animationName ?? 'an animation'),
        )
      let last = []
      await browser.waitUntil(async () => (last = await running()).length === 0).catch(() => {
        throw new Error(`the page's transitions never ended: ${last.join(', ')}`)
      })
    }
    await screenshot(browser, `${name}-${theme}`)
  }
  if (backToLight) await setTheme(browser, 'light')
}

// Runs xdotool on `display` and answers what it printed, trimmed.
export function xdotoolOn(display, ...args) {
  return execFileSync('xdotool', args, { env: { ...process.env, DISPLAY: display }, encoding: 'utf8', timeout: TIMEOUT }).trim()
}

// The screen point at the centre of the page's element `target` (a CSS selector or an element the driver found).
export async function screenPoint(browser, target) {
  const { ok: origin } = await invokeFromPage(browser, 'plugin:window|inner_position')
  const { ok: size } = await invokeFromPage(browser, 'plugin:window|inner_size')
  const page = await browser.execute((target) => {
    const element = typeof target === 'string' ? document.querySelector(target) : target
    const rect = element.getBoundingClientRect()
    return { x: rect.left + rect.width / 2, y: rect.top + rect.height / 2, height: window.innerHeight }
  }, target)
  // The menu bar sits above the page inside the window's client area.
  return { x: Math.round(origin.x + page.x), y: Math.round(origin.y + size.height - page.height + page.y) }
}

// Clicks the centre of `target` (as screenPoint takes it) with the X server's own pointer, as a user's hand does:
// the window's hit testing decides what takes the click.
export async function realClick(browser, display, target) {
  const { x, y } = await screenPoint(browser, target)
  xdotoolOn(display, 'mousemove', '--sync', String(x), String(y))
  xdotoolOn(display, 'click', '1')
}

// For each element `selector` finds, whether it is drawn on top at its centre. Hit testing passes through inert
// elements, so a layer drawn over a question but inert would not show there; inert is lifted for the measurement,
// within one script, so that nothing is drawn or run meanwhile.
export function drawnOnTop(browser, selector) {
  return browser.execute((selector) => {
    const inert = [...document.querySelectorAll('[inert]')]
    for (const element of inert) element.removeAttribute('inert')
    try {
      const found = document.evaluate(selector, document, null, XPathResult.ORDERED_NODE_SNAPSHOT_TYPE, null)
      return Array.from({ length: found.snapshotLength }, (_, index) => {
        const element = found.snapshotItem(index)
        const box = element.getBoundingClientRect()
        const top = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2)
        return { text: element.textContent.trim(), onTop: element.contains(top) }
      })
    } finally {
      for (const element of inert) element.setAttribute('inert', '')
    }
  }, selector)
}

// Gives the app's main window the keyboard: no window manager runs under Xvfb, so a window has it only when given
// it. `wait` has the search wait for the window to show instead of failing while there is none.
export function focusAppWindow(display, { wait = false } = {}) {
  const window = xdotoolOn(display, 'search', ...(wait ? ['--sync'] : []), '--onlyvisible', '--name', '^Quillforge$').split('\n')[0]
  xdotoolOn(display, 'windowfocus', '--sync', window)
}

// The probe's report (its lines are described in tests/e2e/probe_report.c) read into { menus: [[item, ...]],
// aboutLogos: ['64x64'], windows: [{ text: title, flags: Set }], chooser: { folder, location: { text, flags } },
// pointer: 'grabbed' or 'free', contextMenus: count, tooltips: [text] }.
function readReport(lines) {
  const report = { menus: [], aboutLogos: [], windows: [], chooser: undefined, tooltips: [] }
  const flagged = (value) => {
    const cut = value.indexOf(' | ')
    return { flags: new Set(value.slice(0, cut).split(' ').filter(Boolean)), text: value.slice(cut + ' | '.length) }
  }
  for (const line of lines) {
    const cut = line.indexOf(': ')
    const [key, value] = [line.slice(0, cut), line.slice(cut + ': '.length)]
    if (key === 'menu') report.menus.push(value.split('|'))
    else if (key === 'about-logo') report.aboutLogos.push(value)
    else if (key === 'window') report.windows.push(flagged(value))
    else if (key === 'chooser-folder') report.chooser = { folder: value }
    else if (key === 'chooser-location') report.chooser.location = flagged(value)
    else if (key === 'pointer') report.pointer = value
    else if (key === 'context-menus') report.contextMenus = Number(value)
    else if (key === 'tooltip') report.tooltips.push(value)
  }
  return report
}

// The menu probe (tests/e2e/menu_probe.c) for an app started with `env` added to its environment: `choose(title)`
// has it choose the menu item with that title, and fails at once when the probe is not there; `closeWindow()`
// closes the main window as its close button does; `report()` answers what the app shows that the page cannot see
// (see readReport), written a turn of the app's main loop after it is asked for; `until(pick, what)` takes reports
// until `pick` answers something true for one, and answers that.
export function menuProbe() {
  const fifo = join(process.env.TMPDIR ?? '/tmp', `qf-menu-probe-${process.pid}-${Math.random().toString(36).slice(2)}`)
  spawnSync('mkfifo', [fifo])
  const send = (line) => {
    const fd = openSync(fifo, constants.O_WRONLY | constants.O_NONBLOCK)
    writeSync(fd, `${line}\n`)
    closeSync(fd)
  }
  let reports = 0
  const report = async () => {
    const file = `${fifo}.report-${++reports}`
    send(`:report ${file}`)
    await waitFor(() => existsSync(file), 'the menu probe\'s report')
    const lines = readFileSync(file, 'utf8').split('\n').filter(Boolean)
    rmSync(file)
    return readReport(lines)
  }
  return {
    env: { GTK_MODULES: process.env.QF_MENU_PROBE, QF_MENU_PROBE_FIFO: fifo },
    choose: (title) => send(title),
    closeWindow: () => send(':close'),
    report,
    until: (pick, what) => waitFor(async () => pick(await report()), what),
    remove: () => rmSync(fifo, { force: true }),
  }
}

// The flags the probe's `report` gives the shown window titled `title` (an empty set while there is none).
export const windowFlags = (report, title) => report.windows.find((window) => window.text === title)?.flags ?? new Set()

// Drives the real GTK folder chooser, which the app opens as a window of its own, with real keys. The app is given
// as appForTests answers it: its X server, its menu probe and its session. Each key waits until the probe reports
// that the chooser shows what the last one did. Home first: in its start view (recent files) Enter does nothing. The
// path is pasted with a trailing "/" so that the location field's completion cannot race the typing; the completion
// it offers once it has read the folder is deleted, and Enter takes the folder itself.
export async function chooseFolderInPicker({ xvfb: { display }, probe, session: { home } }, folder) {
  const env = { ...process.env, DISPLAY: display }
  const xdotool = (...args) => xdotoolOn(display, ...args)
  const chooserShows = (what, pick) => probe.until((report) => report.chooser && pick(report.chooser, report), what)
  const chooser = xdotool('search', '--sync', '--onlyvisible', '--name', '^Select Folder$').split('\n')[0]
  // No window manager runs under Xvfb: the chooser gets the keyboard only when given it.
  xdotool('windowfocus', chooser)
  await chooserShows('the chooser to have the keyboard', (_, report) => windowFlags(report, 'Select Folder').has('focused'))
  xdotool('key', '--clearmodifiers', 'alt+Home')
  await chooserShows('the chooser to show the home folder', ({ folder }) => folder === home)
  xdotool('key', '--clearmodifiers', 'ctrl+l')
  await chooserShows('the location field', ({ location }) => location?.flags.has('focused'))
  // In the foreground (-quiet), so that killing it ends it; the clipboard reads back the path once it serves it.
  const text = `${folder}/`
  const clipboard = spawn('xclip', ['-quiet', '-selection', 'clipboard'], { env, stdio: ['pipe', 'ignore', 'ignore'] })
  const served = () => {
    try {
      return systemClipboard(display) === text
    } catch {
      return false
    }
  }
  try {
    clipboard.stdin.end(text)
    await waitFor(served, 'the path on the clipboard')
    xdotool('key', '--clearmodifiers', 'ctrl+v')
    await chooserShows('the pasted path, its completion settled', ({ location }) =>
      location.text.startsWith(text) && location.flags.has('completed'),
    )
    xdotool('key', 'Delete')
    await chooserShows('the path without its completion', ({ location }) => location.text === text)
    xdotool('key', 'Return')
  } finally {
    clipboard.kill()
  }
}

// The rendered text of the first element that `selector` finds ('' when there is none). WebKit's driver answered
// an empty element text for parts of this page that were plainly shown, so the page's own innerText is read.
export function textOf(browser, selector) {
  return browser.execute((selector) => document.querySelector(selector)?.innerText.trim() ?? '', selector)
}

// Waits until the first element that `selector` finds shows `text` somewhere in its rendered text.
export async function waitForText(browser, selector, text) {
  await browser.waitUntil(async () => (await textOf(browser, selector)).includes(text), {
    timeoutMsg: `${selector} never showed ${JSON.stringify(text)}`,
  })
}

// Waits until nothing matches `selector` (CSS, or XPath when it starts with "/"). Asked of the page itself: WebKit's
// driver answers "stale element" when it finds a node that leaves the page before it has made a handle for it, which
// is exactly what a closing dialog does.
export async function waitForGone(browser, selector) {
  const none = (selector) =>
    selector.startsWith('/')
      ? document.evaluate(selector, document, null, XPathResult.FIRST_ORDERED_NODE_TYPE, null).singleNodeValue === null
      : document.querySelector(selector) === null
  await browser.waitUntil(() => browser.execute(none, selector), {
    timeoutMsg: `${selector} never went away`,
  })
}

// The text on the system clipboard of the test's X server, read back as another program would.
export function systemClipboard(display) {
  return execFileSync('xclip', ['-selection', 'clipboard', '-o'], {
    env: { ...process.env, DISPLAY: display },
    encoding: 'utf8',
    // An empty clipboard's complaint goes into the error thrown rather than the test's output.
    stdio: 'pipe',
    timeout: TIMEOUT,
  })
}

// Resizes the app's main window (its largest visible X window) as the desktop would, and waits until the page has
// the new width. No window manager runs under Xvfb, so the window is resized directly.
export async function resizeWindow(browser, display, width, height) {
  const xdotool = (...args) => xdotoolOn(display, ...args)
  const area = (id) => {
    const geometry = xdotool('getwindowgeometry', '--shell', id)
    const value = (key) => Number(geometry.match(new RegExp(`^${key}=(\\d+)$`, 'm'))[1])
    return value('WIDTH') * value('HEIGHT')
  }
  const windows = xdotool('search', '--onlyvisible', '--class', 'quillforge').split('\n').filter(Boolean)
  const main = windows.reduce((best, id) => (area(id) > area(best) ? id : best))
  xdotool('windowsize', '--sync', main, String(width), String(height))
  await browser.waitUntil(() => browser.execute((width) => window.innerWidth === width, width), {
    timeoutMsg: `the page never became ${width} px wide`,
  })
  await browser.executeAsync((done) => requestAnimationFrame(() => requestAnimationFrame(() => done())))
}

// The element `selector` finds (inside `within` when given) once it is shown. Looked up anew on each try: the main
// screen is built again after the library loads, which leaves early finds stale.
export async function shownElement(browser, selector, within = browser) {
  let element
  await browser.waitUntil(async () => {
    element = await within.$(selector)
    return (await element.isExisting()) && (await element.isDisplayed())
  })
  return element
}

export async function clickShown(browser, selector, within = browser) {
  await (await shownElement(browser, selector, within)).click()
}

// A web server on 127.0.0.1 that answers every request with `text`; `url(path)` names one of its addresses.
export async function serveText(text) {
  const server = http.createServer((request, response) => response.end(text))
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve))
  return { url: (path) => `http://127.0.0.1:${server.address().port}${path}`, close: () => server.close() }
}
