// The page's longest hold while each hostile body of tests/e2e/hostile_bodies.mjs (about a megabyte each, prose of
// the same size among them) is opened, typed into with a real key and previewed to its end, in the real window: a
// trivial script is run every 100 ms meanwhile, and the longest any of them waited is the hold. The same for the fills
// of tests/e2e/fill_bodies.mjs, each opened in the variation view. Medians over a few runs, against the goal of 250 ms.
//
// node bench/hostile_bodies_bench.mjs BUILD-DIR
import { join, resolve } from 'node:path'
import { focusAppWindow, makeLibrary, startApp, startXvfb, xdotoolOn } from '../tests/e2e/harness.mjs'
import { DEFAULTS, DOUBLED, SAMPLES, TOO_LARGE_START } from '../tests/e2e/fill_bodies.mjs'
import { BODIES, LAST, body, file, longestWait } from '../tests/e2e/hostile_bodies.mjs'
import { button } from '../tests/e2e/selectors.mjs'
import { rowStartingWith } from '../tests/e2e/sidebar.mjs'
import { median } from './keystrokes.mjs'

const build = resolve(process.argv[2] ?? 'build/release')
const runs = Number(process.env.QF_BENCH_RUNS ?? 3)
const GOAL = 250
// A page that freezes on a body may do so for minutes; the bench waits that out rather than ending early.
const timeout = 600000

const textareaValue = (browser) => browser.execute(() => document.querySelector('.template-textarea textarea')?.value ?? null)

// The preview renders as far as it is scrolled: scrolled to its end until it shows the last line.
const previewShows = (browser, text) =>
  browser.execute((text) => {
    const preview = document.querySelector('[data-preview]')
    if (!preview) return false
    preview.parentElement.scrollTop = preview.parentElement.scrollHeight
    return preview.textContent.includes(text)
  }, text)

const library = makeLibrary({
  hostile: Object.fromEntries(Object.keys(BODIES).map((shape, index) => [`body-${index}`, file(shape)])),
  fills: { defaults: DEFAULTS, samples: { 'template.md': SAMPLES, 'doubled.md': DOUBLED } },
})
// The fills that double past the engine's limit: each opened in the variation view until it says why it shows no prompt.
const FILLS = {
  'an exponential fill as defaults': { template: 'Defaults', open: button('New Variation') },
  "an exponential fill as a variation's values": { template: 'Samples', open: '//*[@data-variation-card][.//h4[normalize-space()="Doubled"]]' },
}
const xvfb = await startXvfb()
const session = await startApp(xvfb.display, { binary: join(build, 'quillforge'), args: ['--automation'] }, {}, { rootFolder: library.root })
const { browser } = session
try {
  await browser.setTimeout({ script: timeout })
  const until = (condition, what) => browser.waitUntil(condition, { timeout, interval: 50, timeoutMsg: what })
  const click = async (selector) => {
    const element = await browser.$(selector)
    await element.waitForClickable({ timeout })
    await element.click()
  }
  focusAppWindow(xvfb.display)
  const waits = Object.fromEntries([...Object.keys(BODIES), ...Object.keys(FILLS)].map((shape) => [shape, []]))
  for (let run = 0; run < runs; run++) {
    await click('//button[.//*[normalize-space()="hostile"]]')
    for (const shape of Object.keys(BODIES)) {
      const text = body(shape)
      const wait = await longestWait(browser, async () => {
        const row = await browser.$(rowStartingWith(shape))
        await row.waitForClickable({ timeout })
        await row.click()
        await until(async () => (await textareaValue(browser))?.length === text.length, `${shape}: never opened`)
        await browser.execute(() => {
          const area = document.querySelector('.template-textarea textarea')
          area.focus()
          area.setSelectionRange(area.value.length, area.value.length)
        })
        xdotoolOn(xvfb.display, 'type', '!')
        await until(async () => (await textareaValue(browser))?.endsWith('.!'), `${shape}: the key never arrived`)
        await until(() => previewShows(browser, `${LAST}!`), `${shape}: the preview never showed the end`)
        // Back to the text as loaded, so the next template opens without the unsaved-changes question.
        await browser.execute((original) => {
          const area = document.querySelector('.template-textarea textarea')
          area.value = original
          area.dispatchEvent(new InputEvent('input', { bubbles: true }))
        }, text)
        await until(async () => !(await (await browser.$('[data-unsaved]')).isExisting()), `${shape}: never saved`)
      })
      waits[shape].push(wait)
      console.error(`run ${run} ${shape}: ${Math.round(wait)} ms`)
    }
    await click('//button[.//*[normalize-space()="fills"]]')
    for (const [shape, { template, open }] of Object.entries(FILLS)) {
      await click(rowStartingWith(template))
      await click(button('Variations'))
      const wait = await longestWait(browser, async () => {
        await click(open)
        await until(
          () => browser.execute((text) => document.querySelector('[data-variation-preview]')?.textContent.includes(text), TOO_LARGE_START),
          `${shape}: the preview never said the prompt is too large`,
        )
      })
      await click(button('Back'))
      waits[shape].push(wait)
      console.error(`run ${run} ${shape}: ${Math.round(wait)} ms`)
    }
  }
  console.log(`Hostile bodies of a megabyte, opened, typed into and previewed, and fills past the limit, opened: the longest wait of a script run every 100 ms (median of ${runs})`)
  for (const [shape, times] of Object.entries(waits)) {
    const wait = median(times)
    console.log(`  ${shape.padEnd(44)} ${String(Math.round(wait)).padStart(7)} ms  ${(wait / GOAL).toFixed(2)}x the goal of ${GOAL} ms`)
  }
} finally {
  await session.stop()
  xvfb.stop()
  library.remove()
}
