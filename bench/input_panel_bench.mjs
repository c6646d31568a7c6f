// The input panel of a template with many inputs, in the real window, as ratios against a floor measured alternately
// in the same run (medians): a click on the template's row to the painted frame that shows every definition, against
// the panel's markup put where the panel stands as plain HTML (no script) to its painted frame. A template of two
// inputs is opened beside it, for what opening a template costs apart from its panel.
//
// node bench/input_panel_bench.mjs BUILD-DIR
import { join, resolve } from 'node:path'
import { makeLibrary, startApp, startXvfb } from '../tests/e2e/harness.mjs'
import { rowStartingWith } from '../tests/e2e/sidebar.mjs'
import { median } from './keystrokes.mjs'

const build = resolve(process.argv[2] ?? 'build/release')
const runs = Number(process.env.QF_BENCH_RUNS ?? 5)
const COUNT = 1000

// Inputs of every type the panel offers, enums with options, defaults of each kind; one in ten is not in the text, so
// that the remove buttons and the "not used" notes are drawn too.
const TYPES = ['string', 'textarea', 'number', 'boolean', 'date', 'enum', 'array']
function template(name, count) {
  const inputs = []
  const lines = []
  for (let index = 0; index < count; index++) {
    const type = TYPES[index % TYPES.length]
    const value = { number: `${index}`, boolean: 'true', date: '"2025-01-02"', enum: '"b"', array: '["x", "y"]' }[type] ?? `"value ${index}"`
    inputs.push(`  input_${index}:\n    type: ${type}\n    default: ${value}\n${type === 'enum' ? '    options: ["a", "b", "c"]\n' : ''}`)
    if (index % 10 !== 9) lines.push(`- {{ input_${index} }}`)
  }
  return `---\nname: "${name}"\ninputs:\n${inputs.join('')}---\n\n${lines.join('\n')}`
}

// Clicks the row and answers the milliseconds to the painting of the frame that shows its `count` definitions (the
// two templates opened in turn differ in their number).
async function openToPainted(browser, name, count) {
  await browser.execute((count) => {
    window.__painted = null
    document.addEventListener(
      'click',
      () => {
        const started = performance.now()
        const frame = () => {
          // The frame's callbacks run before it is painted; the task after them runs once it has been.
          if (document.querySelectorAll('[data-input]').length === count) setTimeout(() => (window.__painted = performance.now() - started))
          else requestAnimationFrame(frame)
        }
        requestAnimationFrame(frame)
      },
      { capture: true, once: true },
    )
  }, count)
  await (await browser.$(rowStartingWith(name))).click()
  await browser.waitUntil(() => browser.execute(() => window.__painted !== null), { timeout: 300000, interval: 50 })
  return browser.execute(() => window.__painted)
}

// Puts `markup` where the panel stands (the pane that holds the add field), as plain HTML, and answers the
// milliseconds to its painted frame.
function markupToPainted(browser, markup) {
  return browser.executeAsync(
    (markup, done) => {
      const box = document.getElementById('new-input-name').closest('.h-full').getBoundingClientRect()
      const started = performance.now()
      const host = document.createElement('div')
      host.style.cssText = `position:fixed;left:${box.left}px;top:${box.top}px;width:${box.width}px;height:${box.height}px;z-index:99999`
      host.className = 'bg-background'
      host.innerHTML = markup
      document.body.append(host)
      requestAnimationFrame(() =>
        setTimeout(() => {
          done(performance.now() - started)
          host.remove()
        }),
      )
    },
    markup,
  )
}

const xvfb = await startXvfb()
const library = makeLibrary({ writing: { many: template(`Inputs ${COUNT}`, COUNT), two: template('Inputs 2', 2) } })
const session = await startApp(xvfb.display, { binary: join(build, 'quillforge'), args: ['--automation'] }, {}, { rootFolder: library.root })
try {
  const { browser } = session
  await browser.setTimeout({ script: 300000 })
  await browser.$('[role="listbox"]').waitForExist()
  await (await browser.$(rowStartingWith('writing'))).click()
  await openToPainted(browser, 'Inputs 2', 2)
  await openToPainted(browser, `Inputs ${COUNT}`, COUNT)
  const markup = await browser.execute(() => document.getElementById('new-input-name').closest('.h-full').outerHTML)

  const times = { shown: [], floor: [], two: [] }
  for (let run = 0; run < runs; run++) {
    for (const which of run % 2 ? ['floor', 'shown'] : ['shown', 'floor']) {
      // Each opening starts from the small template, so that the click builds the whole panel.
      times.two.push(await openToPainted(browser, 'Inputs 2', 2))
      if (which === 'shown') times.shown.push(await openToPainted(browser, `Inputs ${COUNT}`, COUNT))
      else times.floor.push(await markupToPainted(browser, markup))
    }
  }
  const [shown, floor, two] = [median(times.shown), median(times.floor), median(times.two)]
  console.log(
    `${COUNT.toLocaleString('en')} inputs: every definition painted ${shown.toFixed(1)} ms after the click, the panel's ` +
      `markup (${(markup.length / COUNT / 1024).toFixed(2)} KB an input) as plain HTML ${floor.toFixed(1)} ms, a template ` +
      `of 2 inputs ${two.toFixed(1)} ms (medians of ${runs}): ${(shown / floor).toFixed(2)}x the markup (target <= 1.2x), ` +
      `${(shown / (floor + two)).toFixed(2)}x the markup and the opening of a small template`,
  )
} finally {
  await session.stop()
  xvfb.stop()
  library.remove()
}
