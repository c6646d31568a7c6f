// Start-up, memory and bridge figures of the app against the plain WebKitGTK baseline on the same page, measured
// alternately in one run under a private X server.
//
// node bench/shell_bench.mjs BUILD-DIR
import { spawn, spawnSync } from 'node:child_process'
import { mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { dirname, join, resolve } from 'node:path'
import { fileURLToPath } from 'node:url'
import { freshHome, startApp, startXvfb } from '../tests/e2e/harness.mjs'

const build = resolve(process.argv[2] ?? 'build/release')
const dist = resolve(dirname(fileURLToPath(import.meta.url)), '../ui/dist')
const programs = {
  app: { binary: join(build, 'quillforge'), args: [] },
  baseline: { binary: join(build, 'bench/qf_webview_baseline'), args: [dist] },
}
const runs = Number(process.env.QF_BENCH_RUNS ?? 8)
const roundTrips = 10000
// A loaded machine can be minutes slow; a figure is only missing when every attempt at it failed.
const patience = 180000
const attempts = 3

const sleep = (ms) => new Promise((r) => setTimeout(r, ms))
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)]

async function retried(what, measure) {
  for (let attempt = 1; ; attempt++) {
    try {
      return await measure()
    } catch (error) {
      console.error(`${what}: attempt ${attempt} failed: ${error.message}`)
      if (attempt === attempts) return undefined
    }
  }
}

function descendants(root) {
  const children = new Map()
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8')
      const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1])
      if (!children.has(ppid)) children.set(ppid, [])
      children.get(ppid).push(Number(entry))
    } catch {}
  }
  const all = [root]
  for (let i = 0; i < all.length; i++) all.push(...(children.get(all[i]) ?? []))
  return all
}

// Proportional set size of a process and everything it started, in KiB.
function pss(root) {
  let total = 0
  for (const pid of descendants(root)) {
    try {
      total += Number(/^Pss:\s+(\d+)/m.exec(readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8'))[1])
    } catch {}
  }
  return total
}

// Starts a program in a fresh home and waits for the page's first command: answers its environment, the
// milliseconds from exec to that command, and `stop`, which ends it and everything it started.
async function launch(program, display) {
  const home = freshHome()
  const env = { ...process.env, ...home.env, DISPLAY: display, QF_TRACE_FIRST_CALL: '1', NO_AT_BRIDGE: '1' }
  const started = process.hrtime.bigint()
  const child = spawn(program.binary, program.args, { env, stdio: ['ignore', 'ignore', 'pipe'] })
  const stop = async () => {
    for (const pid of descendants(child.pid).reverse()) {
      try {
        process.kill(pid, 'SIGKILL')
      } catch {}
    }
    await sleep(200)
    home.remove()
  }
  try {
    const firstCall = await new Promise((resolve, reject) => {
      let text = ''
      const timer = setTimeout(() => reject(new Error(`${program.binary} made no page call in ${patience} ms`)), patience)
      child.stderr.on('data', (chunk) => {
        text += chunk
        const match = /first page call (\d+)/.exec(text)
        if (match) {
          clearTimeout(timer)
          resolve(BigInt(match[1]))
        }
      })
      child.on('exit', (code) => reject(new Error(`${program.binary} ended with ${code}: ${text}`)))
    })
    return { pid: child.pid, home: home.home, env, startup: Number(firstCall - started) / 1e6, stop }
  } catch (error) {
    await stop()
    throw error
  }
}

// The start-up time and the PSS once the page has settled.
async function startOnce(program, display) {
  const app = await launch(program, display)
  try {
    await sleep(1500)
    return { startup: app.startup, memory: pss(app.pid) }
  } finally {
    await app.stop()
  }
}

async function bridgeMean(display, name) {
  const program = programs[name]
  const session = await startApp(display, { binary: program.binary, args: [...program.args, '--automation'] })
  try {
    const { browser } = session
    await browser.setTimeout({ script: 10 * patience })
    await browser.waitUntil(() => browser.execute(() => document.querySelector('#app')?.hasAttribute('data-v-app')))
    return await browser.executeAsync(
      (bare, count, done) => {
        const call = bare
          ? () => window.webkit.messageHandlers.bare.postMessage('platform')
          : () => window.__shell.invoke('platform')
        ;(async () => {
          for (let i = 0; i < 200; i++) await call()
          const start = performance.now()
          for (let i = 0; i < count; i++) await call()
          done((performance.now() - start) / count)
        })()
      },
      name === 'baseline',
      roundTrips,
    )
  } finally {
    await session.stop()
  }
}

// The launcher as `make install` puts it in place, stripped, staged into a folder of its own.
function installedLauncher(stage) {
  const installed = spawnSync('cmake', ['--install', build, '--prefix', '/usr', '--strip'], {
    env: { ...process.env, DESTDIR: stage },
    encoding: 'utf8',
  })
  if (installed.status !== 0) throw new Error(`cmake --install: ${installed.stdout}${installed.stderr}`)
  return join(stage, 'usr/bin/quillforge')
}

// Exec to exit of second launches that hand a link to a running instance: the installed launcher and the program
// itself, against a bare client that connects to the socket and sends the launcher's bytes. Alternate runs.
async function secondLaunches(display) {
  // Started as the user starts it, not under WebDriver: the hand-over needs only its socket.
  const session = await launch(programs.app, display)
  const stage = mkdtempSync(join(tmpdir(), 'qf-bench-install-'))
  try {
    const link = 'quillforge://import?url=https%3A%2F%2F127.0.0.1%3A9%2Fbench.md'
    const launcher = installedLauncher(stage)
    const socket = join(session.env.XDG_RUNTIME_DIR, 'app_quillforge_si.sock')
    const message = join(session.home, 'second-launch.bin')
    writeFileSync(message, `${process.cwd()}\0${launcher}\0${link}\0`)
    const { env } = session
    const clients = {
      launcher: [launcher, [link]],
      program: [programs.app.binary, [link]],
      bare: [join(build, 'bench/qf_bare_socket_client'), [socket, message]],
    }
    const times = { launcher: [], program: [], bare: [] }
    for (let i = 0; i < runs * 4; i++) {
      for (const [name, [binary, args]] of Object.entries(clients)) {
        const started = process.hrtime.bigint()
        const result = spawnSync(binary, args, { env, timeout: patience })
        if (result.status !== 0) throw new Error(`${name} ended with ${result.status ?? result.signal}: ${result.stderr}`)
        times[name].push(Number(process.hrtime.bigint() - started) / 1e6)
      }
    }
    return Object.fromEntries(Object.entries(times).map(([name, list]) => [name, median(list)]))
  } finally {
    await session.stop()
    rmSync(stage, { recursive: true, force: true })
  }
}

const row = (label, app, baseline, unit, target) =>
  console.log(
    app === undefined || baseline === undefined
      ? `${label.padEnd(28)} missing: every attempt failed`
      : `${label.padEnd(28)} app ${app.toFixed(3).padStart(10)} ${unit}  baseline ${baseline.toFixed(3).padStart(10)} ${unit}  ` +
          `ratio ${(app / baseline).toFixed(2)}x (target <= ${target}x)`,
  )
const medianOf = (values) => (values.length ? median(values) : undefined)

const xvfb = await startXvfb()
try {
  const figures = { app: { startup: [], memory: [] }, baseline: { startup: [], memory: [] } }
  for (let i = 0; i < runs; i++) {
    for (const name of i % 2 ? ['baseline', 'app'] : ['app', 'baseline']) {
      const launch = await retried(`${name} start-up`, () => startOnce(programs[name], xvfb.display))
      if (!launch) continue
      figures[name].startup.push(launch.startup)
      figures[name].memory.push(launch.memory)
    }
  }
  console.log(`shell benchmarks: median of ${runs} alternate launches each; ${roundTrips} sequential round trips`)
  row('start-up to first command', medianOf(figures.app.startup), medianOf(figures.baseline.startup), 'ms', 1.2)
  const memory = (name) => (figures[name].memory.length ? median(figures[name].memory) / 1024 : undefined)
  row('PSS with the page mounted', memory('app'), memory('baseline'), 'MiB', 1.1)
  const bridge = {
    app: await retried('app bridge', () => bridgeMean(xvfb.display, 'app')),
    baseline: await retried('baseline bridge', () => bridgeMean(xvfb.display, 'baseline')),
  }
  row('bridge round trip (mean)', bridge.app, bridge.baseline, 'ms', 1.2)
  const second = (await retried('second launches', () => secondLaunches(xvfb.display))) ?? {}
  console.log(`second launches: median of ${runs * 4} alternate runs each, exec to exit, against the bare socket client`)
  row('second launch (installed)', second.launcher, second.bare, 'ms', 1.2)
  row('second launch (program)', second.program, second.bare, 'ms', 3)
} finally {
  xvfb.stop()
}
