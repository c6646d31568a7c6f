// A second launch that hands a link to the running app: how long until the second process ends and until the
// page has the link, against starting a process that does nothing, measured alternately in one run.
//
// node bench/second_launch_bench.mjs BUILD-DIR
import { spawnSync } from 'node:child_process'
import { join, resolve } from 'node:path'
import { startApp, startXvfb } from '../tests/e2e/harness.mjs'

const build = resolve(process.argv[2] ?? 'build/release')
const binary = join(build, 'quillforge')
const runs = Number(process.env.QF_BENCH_RUNS ?? 8)
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)]

const xvfb = await startXvfb()
const session = await startApp(xvfb.display, { binary, args: ['--automation'] })
try {
  const { browser, env } = session
  await browser.waitUntil(() => browser.execute(() => document.querySelector('#app')?.hasAttribute('data-v-app')))
  await browser.executeAsync((done) => {
    window.__arrivals = []
    const handler = window.__shell.addListener('deep-link:import-template', () =>
      window.__arrivals.push(performance.timeOrigin + performance.now()),
    )
    window.__shell.invoke('plugin:event|listen', { event: 'deep-link:import-template', handler }).then(() => done())
  })
  const figures = { exit: [], arrival: [], baseline: [] }
  for (let i = 0; i < runs; i++) {
    let started = Date.now()
    spawnSync('/bin/true', [], { env })
    figures.baseline.push(Date.now() - started)

    started = Date.now()
    const link = `quillforge://import?url=${encodeURIComponent(`https://127.0.0.1:9/run-${i}.md`)}`
    const result = spawnSync(binary, [link], { env })
    figures.exit.push(Date.now() - started)
    if (result.status !== 0) throw new Error(`the second launch ended with ${result.status}`)
    await browser.waitUntil(() => browser.execute((count) => window.__arrivals.length > count, i))
    figures.arrival.push((await browser.execute((at) => window.__arrivals[at], i)) - started)
  }
  const baseline = median(figures.baseline)
  const row = (label, value) =>
    console.log(
      `${label.padEnd(28)} app ${value.toFixed(1).padStart(8)} ms  baseline ${baseline.toFixed(1).padStart(8)} ms  ` +
        `ratio ${(value / Math.max(baseline, 0.1)).toFixed(1)}x`,
    )
  console.log(`second launch: median of ${runs}; baseline: starting /bin/true`)
  row('second launch until it ends', median(figures.exit))
  row('second launch until the page', median(figures.arrival))
} finally {
  await session.stop()
  xvfb.stop()
}
