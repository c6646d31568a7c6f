// Start-up, memory and bridge figures of the app against the plain WebKitGTK baseline on the same page, measured
// alternately in one run under a private X server.
//
// node bench/shell_bench.mjs BUILD-DIR
import { spawn, spawnSync } from 'node:child_process'
import { readFileSync, readdirSync, writeFileSync } from 'node:fs'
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

const sleep = (ms) => new Promise((r) => setTimeout(r, ms))
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)]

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

// Starts a program, answers the milliseconds from exec to the page's first command and the PSS once the page has
// settled, then stops it.
async function startOnce(program, display) {
  const home = freshHome()
  const env = { ...process.env, ...home.env, DISPLAY: display, QF_TRACE_FIRST_CALL: '1', NO_AT_BRIDGE: '1' }
  const started = process.hrtime.bigint()
  const child = spawn(program.binary, program.args, { env, stdio: ['ignore', 'ignore', 'pipe'] })
  const firstCall = await new Promise((resolve, reject) => {
    let text = ''
    child.stderr.on('data', (chunk) => {
      text += chunk
      const match = /first page call (\d+)/.exec(text)
      if (match) resolve(BigInt(match[1]))
    })
    child.on('exit', (code) => reject(new Error(`${program.binary} ended with ${code}: ${text}`)))
  })
  await sleep(1500)
  const memory = pss(child.pid)
  const group = descendants(child.pid)
  for (const pid of group.reverse()) {
    try {
      process.kill(pid, 'SIGKILL')
    } catch {}
  }
  await sleep(200)
  home.remove()
  return { startup: Number(firstCall - started) / 1e6, memory }
}

async function bridgeMean(display, name) {
  const program = programs[name]
  const session = await startApp(display, { binary: program.binary, args: [...program.args, '--automation'] })
  try {
    const { browser } = session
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

// Exec to exit of second launches that hand a link to a running instance: the launcher and the program itself,
// against a bare client that connects to the socket and sends the launcher's bytes. Alternate runs.
async function secondLaunches(display) {
  const session = await startApp(display, { binary: programs.app.binary, args: [] })
  try {
    const link = 'quillforge://import?url=https%3A%2F%2F127.0.0.1%3A9%2Fbench.md'
    const launcher = join(build, 'quillforge-launcher')
    const socket = join(session.env.XDG_RUNTIME_DIR, 'app_quillforge_si.sock')
    const message = join(session.home, 'second-launch.bin')
    writeFileSync(message, `${process.cwd()}\0${launcher}\0${link}\0`)
    const { GTK_MODULES, ...env } = session.env
    const clients = {
      launcher: [launcher, [link]],
      program: [programs.app.binary, [link]],
      bare: [join(build, 'bench/qf_bare_socket_client'), [socket, message]],
    }
    const times = { launcher: [], program: [], bare: [] }
    for (let i = 0; i < runs * 4; i++) {
      for (const [name, [binary, args]] of Object.entries(clients)) {
        const started = process.hrtime.bigint()
        const result = spawnSync(binary, args, { env })
        if (result.status !== 0) throw new Error(`${name} ended with ${result.status}: ${result.stderr}`)
        times[name].push(Number(process.hrtime.bigint() - started) / 1e6)
      }
    }
    return Object.fromEntries(Object.entries(times).map(([name, list]) => [name, median(list)]))
  } finally {
    await session.stop()
  }
}

const xvfb = await startXvfb()
try {
  const figures = { app: { startup: [], memory: [] }, baseline: { startup: [], memory: [] } }
  for (let i = 0; i < runs; i++) {
    for (const name of i % 2 ? ['baseline', 'app'] : ['app', 'baseline']) {
      const { startup, memory } = await startOnce(programs[name], xvfb.display)
      figures[name].startup.push(startup)
      figures[name].memory.push(memory)
    }
  }
  const bridge = { app: await bridgeMean(xvfb.display, 'app'), baseline: await bridgeMean(xvfb.display, 'baseline') }
  const second = await secondLaunches(xvfb.display)

  const row = (label, app, baseline, unit, target) =>
    console.log(
      `${label.padEnd(28)} app ${app.toFixed(3).padStart(10)} ${unit}  baseline ${baseline.toFixed(3).padStart(10)} ${unit}  ` +
        `ratio ${(app / baseline).toFixed(2)}x (target <= ${target}x)`,
    )
  console.log(`shell benchmarks: median of ${runs} alternate launches each; ${roundTrips} sequential round trips`)
  row('start-up to first command', median(figures.app.startup), median(figures.baseline.startup), 'ms', 1.2)
  row('PSS with the page mounted', median(figures.app.memory) / 1024, median(figures.baseline.memory) / 1024, 'MiB', 1.1)
  row('bridge round trip (mean)', bridge.app, bridge.baseline, 'ms', 1.2)
  console.log(`second launches: median of ${runs * 4} alternate runs each, exec to exit, against the bare socket client`)
  row('second launch (launcher)', second.launcher, second.bare, 'ms', 3)
  row('second launch (program)', second.program, second.bare, 'ms', 3)
} finally {
  xvfb.stop()
}
