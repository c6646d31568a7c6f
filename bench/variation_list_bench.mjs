// The variation list of a template with many variations, in the real window, as ratios against baselines measured in
// the same run:
// - 1,000 variations: a click on "Variations" to the frame painted that shows every card, against the same cards'
//   markup put into the page as plain HTML (no script) to its painted frame, with and without get_instances alone;
// - 10,000 variations: the longest the page is held between two frames from the click until every card is drawn,
//   against the 250 ms a page may hold at most;
// - the web process's memory after closing and opening the list three times, against its first opening.
//
// node bench/variation_list_bench.mjs BUILD-DIR
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join, resolve } from 'node:path'
import { startApp, startXvfb } from '../tests/e2e/harness.mjs'
import { median, memoryOf, webProcessOf } from './keystrokes.mjs'

const build = resolve(process.argv[2] ?? 'build/release')
const runs = Number(process.env.QF_BENCH_RUNS ?? 5)

const TEMPLATE = '---\nname: "Post"\ninputs:\n  topic:\n    type: string\n---\n\nAbout {{ topic }}'

function makeLibrary() {
  const root = mkdtempSync(join(tmpdir(), 'qf-bench-variations-'))
  for (const count of [1000, 10000]) {
    const folder = join(root, 'writing', `post-${count}`)
    mkdirSync(folder, { recursive: true })
    writeFileSync(join(folder, 'template.md'), TEMPLATE.replace('"Post"', `"Post ${count}"`))
    for (let index = 0; index < count; index++) {
      const at = new Date(Date.UTC(2025, 0, 1) + index * 60000).toISOString()
      const description = index % 3 === 0 ? `description: "For the list, number ${index}"\n` : ''
      writeFileSync(
        join(folder, `variation-${index}.md`),
        `---\nname: "Variation ${index}"\n${description}createdAt: "${at}"\nupdatedAt: "${at}"\nsample:\n  topic: "topic ${index}"\n---\n\nAbout {{ topic }}`,
      )
    }
  }
  return root
}

const clickRow = (browser, text) =>
  browser.execute((text) => {
    const row = [...document.querySelectorAll('button[aria-selected]')].find((button) => button.textContent.trim().startsWith(text))
    row.click()
  }, text)

async function openTemplate(browser, name) {
  await browser.execute(() => document.querySelector('[role="tab"][data-tab="edit"]')?.click())
  await clickRow(browser, name)
  await browser.waitUntil(() => browser.execute((name) => document.querySelector('main nav')?.textContent.includes(name), name))
  await browser.$('.template-textarea textarea').waitForExist()
}

// Clicks "Variations" and answers the milliseconds to the painting of the frame that shows `count` cards, and the
// longest time between two frames meanwhile.
function variationsToPainted(browser, count) {
  return browser.executeAsync((count, done) => {
    const started = performance.now()
    let last = started
    let longest = 0
    const frame = () => {
      const now = performance.now()
      longest = Math.max(longest, now - last)
      last = now
      // The frame's callbacks run before it is painted; the task after them runs once it has been.
      if (document.querySelectorAll('[data-variation-card]').length >= count)
        setTimeout(() => done({ ms: performance.now() - started, longest: Math.max(longest, performance.now() - last) }))
      else requestAnimationFrame(frame)
    }
    requestAnimationFrame(frame)
    document.querySelector('[role="tab"][data-tab="variant"]').click()
  }, count)
}

// Puts `markup` where the list stands, as plain HTML, and answers the milliseconds to its painted frame.
function markupToPainted(browser, markup) {
  return browser.executeAsync((markup, done) => {
    const area = document.querySelector('[data-variation-view] [data-slot="scroll-area"]')
    const box = area.getBoundingClientRect()
    const started = performance.now()
    const host = document.createElement('div')
    host.style.cssText = `position:fixed;left:${box.left}px;top:${box.top}px;width:${box.width}px;height:${box.height}px;overflow:auto;z-index:99999`
    host.className = 'bg-background p-4'
    host.innerHTML = markup
    document.body.append(host)
    requestAnimationFrame(() =>
      setTimeout(() => {
        done(performance.now() - started)
        host.remove()
      }),
    )
  }, markup)
}

function getInstancesAlone(browser, templateId) {
  return browser.executeAsync((templateId, done) => {
    const started = performance.now()
    window.electronAPI.promptLibrary.getInstances('writing', templateId, true).then(() => done(performance.now() - started))
  }, templateId)
}

async function settledMemory(pid) {
  let last = memoryOf(pid)
  for (let tries = 0; tries < 30; tries++) {
    await new Promise((done) => setTimeout(done, 1000))
    const now = memoryOf(pid)
    if (Math.abs(now.pss - last.pss) < 1) return now
    last = now
  }
  return last
}

const xvfb = await startXvfb()
const root = makeLibrary()
const session = await startApp(xvfb.display, { binary: join(build, 'quillforge'), args: ['--automation'] }, {}, { rootFolder: root, requestTimeout: 300000 })
try {
  const { browser } = session
  // Ten thousand cards drawn a slice per frame take longer than a script, and the client's request, may wait by
  // default.
  await browser.setTimeout({ script: 300000 })
  await browser.$('[role="listbox"]').waitForExist()
  await clickRow(browser, 'writing')

  const shown = []
  const floor = []
  const alone = []
  for (let run = 0; run < runs; run++) {
    await openTemplate(browser, 'Post 1000')
    shown.push((await variationsToPainted(browser, 1000)).ms)
    const markup = await browser.execute(() => document.querySelector('[data-variation-view] [data-slot="scroll-area"] > div').innerHTML)
    floor.push(await markupToPainted(browser, markup))
    alone.push(await getInstancesAlone(browser, 'post-1000'))
  }
  const ratio = median(shown) / median(floor)
  console.log(
    `1,000 variations: every card painted ${median(shown).toFixed(1)} ms after the click, the same markup as plain HTML ` +
      `${median(floor).toFixed(1)} ms, get_instances alone ${median(alone).toFixed(1)} ms (medians of ${runs}): ` +
      `${ratio.toFixed(2)}x the markup, ${(median(shown) / (median(floor) + median(alone))).toFixed(2)}x the markup and ` +
      `the command (target <= 1.2x)`,
  )

  const pid = webProcessOf(session.home)
  const openings = []
  const holds = []
  for (let opening = 0; opening < 4; opening++) {
    await openTemplate(browser, 'Post 10000')
    const { ms, longest } = await variationsToPainted(browser, 10000)
    holds.push(longest)
    openings.push(await settledMemory(pid))
    console.error(`10,000 variations, opening ${opening + 1}: all drawn after ${ms.toFixed(0)} ms, longest hold ${longest.toFixed(0)} ms`)
  }
  console.log(
    `10,000 variations: the page held at most ${Math.max(...holds).toFixed(1)} ms between two frames while the cards ` +
      `were drawn (${holds.map((hold) => hold.toFixed(0)).join(', ')} ms over 4 openings; target <= 250 ms)`,
  )
  const [first, ...later] = openings
  console.log(
    `10,000 variations: web process PSS ${first.pss.toFixed(0)} MiB after the first opening, ` +
      `${later.map((memory) => memory.pss.toFixed(0)).join(', ')} MiB after three more: ` +
      `${(later.at(-1).pss / first.pss).toFixed(2)}x (target <= 1.2x)`,
  )
} finally {
  await session.stop()
  xvfb.stop()
  rmSync(root, { recursive: true, force: true })
}
