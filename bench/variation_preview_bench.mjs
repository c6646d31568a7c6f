// One field change to the laid-out variation preview in the real window, against the preview's own work (marked-up
// text, markdown, sanitising) on the same text in the same page, measured alternately in one run.
//
// node bench/variation_preview_bench.mjs BUILD-DIR
import { dirname, join, resolve } from 'node:path'
import { fileURLToPath } from 'node:url'
import { makeLibrary, startApp, startXvfb } from '../tests/e2e/harness.mjs'
import { pageBundle } from './pageBundle.mjs'

const ui = resolve(dirname(fileURLToPath(import.meta.url)), '../ui')
const build = resolve(process.argv[2] ?? 'build/release')
const changes = Number(process.env.QF_BENCH_CHANGES ?? 100)
const rounds = Number(process.env.QF_BENCH_RUNS ?? 5)
const FRAME_MS = 1000 / 60

// About 20 KB of prose with 30 inputs: 24 texts and 6 flags that open and close 10 blocks.
const texts = Array.from({ length: 24 }, (_, i) => `field_${i}`)
const flags = Array.from({ length: 6 }, (_, i) => `flag_${i}`)
const inputs = Object.fromEntries([
  ...texts.map((name) => [name, { type: 'string', default: `value of ${name}` }]),
  ...flags.map((name, i) => [name, { type: 'boolean', default: i % 2 === 0 }]),
])
const sentence = 'The quick brown fox jumps over the lazy dog while the prompt keeps growing, **steadily**. '
const paragraph = (i) => `${sentence.repeat(2)}{{ ${texts[i % 24]} }} and {{ ${texts[(i * 7) % 24]} }}.\n\n`
const parts = []
for (let i = 0, blocks = 0, size = 0; size < 20_000; i++) {
  const isBlock = i % 5 === 2 && blocks < 10
  const part = isBlock
    ? `{% if ${flags[blocks++ % 6]} %}\n${paragraph(i)}{% else %}\n${paragraph(i + 1)}{% endif %}\n\n`
    : paragraph(i)
  parts.push(part)
  size += part.length
}
const content = parts.join('')
const yamlInputs = Object.entries(inputs)
  .map(([name, d]) => `\n  ${name}:\n    type: ${d.type}\n    default: ${JSON.stringify(d.default)}`)
  .join('')
const templateFile = `---\nname: "Bench"\ninputs:${yamlInputs}\n---\n\n${content}`

// A few changes per script call: one call must answer well within the driver connection's time limit.
const CHUNK = 10

async function chunkedMean(measure) {
  let total = 0
  for (let done = 0; done < changes; done += CHUNK) {
    const count = Math.min(CHUNK, changes - done)
    total += (await measure(count)) * count
  }
  return total / changes
}

// Mean milliseconds from typing into one field to the preview's new HTML being laid out.
function viewChunk(browser, changes) {
  return browser.executeAsync(async (changes, done) => {
    const field = document.getElementById('field_3')
    const preview = document.querySelector('[data-variation-preview]')
    const painted = () => new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)))
    let total = 0
    for (let change = 0; change < changes; change++) {
      await painted()
      const updated = new Promise((r) => {
        const observer = new MutationObserver(() => {
          observer.disconnect()
          r()
        })
        observer.observe(preview, { childList: true, subtree: true, characterData: true })
      })
      const started = performance.now()
      field.value = `typed ${change} ${Math.random()}`
      field.dispatchEvent(new Event('input', { bubbles: true }))
      await updated
      // Reading a size makes the engine finish style and layout now, inside the measurement.
      void preview.getBoundingClientRect().height
      total += performance.now() - started
    }
    done(total / changes)
  }, changes)
}

function baselineChunk(browser, changes) {
  return browser.execute(
    (content, inputs, changes) => window.qfPreviewBaseline(content, inputs, 'field_3', changes),
    content,
    inputs,
    changes,
  )
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)]

const bundle = await pageBundle(ui, 'previewBaseline.ts')
const xvfb = await startXvfb()
const library = makeLibrary({ bench: { bench: templateFile } })
const session = await startApp(xvfb.display, { binary: join(build, 'quillforge'), args: ['--automation'] }, {}, { rootFolder: library.root })
try {
  const { browser } = session
  const click = async (xpath) => {
    const element = await browser.$(xpath)
    await element.waitForDisplayed()
    await element.click()
  }
  await click('//button[.//*[normalize-space()="bench"]]')
  await click('//button[.//*[normalize-space()="Bench"]]')
  await click('//button[normalize-space()="Variations"]')
  await click('//button[normalize-space()="New Variation"]')
  await browser.$('#field_3').waitForExist()
  await browser.execute(bundle)
  // A round of changes runs longer than the scripts of a test may.
  await browser.setTimeout({ script: 10 * 60 * 1000 })

  const view = []
  const baseline = []
  const viewMean = () => chunkedMean((n) => viewChunk(browser, n))
  const baselineMean = () => chunkedMean((n) => baselineChunk(browser, n))
  // Both warm up first: the baseline runs its own copy of the libraries, which the engine has not compiled yet.
  await viewMean()
  await baselineMean()
  for (let round = 0; round < rounds; round++) {
    baseline.push(await baselineMean())
    view.push(await viewMean())
  }
  const v = median(view)
  const b = median(baseline)
  console.log(`variation preview, ${content.length} chars, 30 inputs, 10 blocks, mean of ${changes} changes, median of ${rounds}:`)
  console.log(`  field change to laid-out preview  ${v.toFixed(2)} ms`)
  console.log(`  baseline: marked-up text + marked + DOMPurify  ${b.toFixed(2)} ms`)
  console.log(`  ratio ${(v / b).toFixed(2)} (target <= 1.5), ${v <= FRAME_MS ? 'within' : 'over'} one frame (${FRAME_MS.toFixed(1)} ms)`)
} finally {
  await session.stop()
  xvfb.stop()
  library.remove()
}
