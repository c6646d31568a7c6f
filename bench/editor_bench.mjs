// Keystroke to painted frame in the template editor's text area, in the real window, for a 20 KB and a 200 KB
// template and a 59 KB single paragraph of `*_` (each mark an opener the renderer weighs against all the others),
// typed with real keys (so the page's undo history and every other listener run as for a user), against a bare text
// area with the same text, the editor's rectangle and its text shown, laid over the editor in the same page. For
// where the time goes, the editor is also measured with its preview hidden, and with its input panel hidden too. The
// states are measured in turn, a few keystrokes each, the order turned each round; figures are medians.
//
// node bench/editor_bench.mjs BUILD-DIR
import { join, resolve } from 'node:path'
import { makeLibrary, startApp, startXvfb } from '../tests/e2e/harness.mjs'
import { addFloorInPage, median, typeKeys } from './keystrokes.mjs'

const build = resolve(process.argv[2] ?? 'build/release')
const keystrokes = Number(process.env.QF_BENCH_KEYSTROKES ?? 60)
const rounds = Number(process.env.QF_BENCH_ROUNDS ?? 5)

// 30 placeholders and 10 if/else blocks spread through markdown filler up to the size wanted.
function template(bytes) {
  const sections = []
  for (let index = 0; index < 40; index++) {
    const field = `{{ field_${index % 30} }}`
    sections.push(
      index < 10
        ? `{% if flag_${index} %}\nThe ${field} branch, **bold** and *italic*.\n{% else %}\n- a list item\n- another\n{% endif %}`
        : `## Section ${index}\n\nA paragraph that mentions ${field} with \`code\` and a [link](https://example.com).`,
    )
  }
  const filler = 'Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor incididunt ut labore. '
  const body = sections.join('\n\n')
  const perSection = Math.max(0, Math.ceil((bytes - body.length) / sections.length / filler.length))
  const text = sections.map((section) => `${section}\n\n${filler.repeat(perSection)}`).join('\n\n')
  return text.slice(0, bytes)
}

// Every input declared, so a template opens unmodified and can be left without the unsaved-changes question.
const names = [...Array.from({ length: 30 }, (_, index) => `field_${index}`), ...Array.from({ length: 10 }, (_, index) => `flag_${index}`)]
const inputsYaml = `inputs:\n${names.map((name) => `  ${name}:\n    type: string\n`).join('')}`
const sizes = { '20 KB': template(20 * 1024), '200 KB': template(200 * 1024), '59 KB of *_': '*_'.repeat((59 * 1024) / 2) }
const library = makeLibrary({
  bench: Object.fromEntries(
    Object.entries(sizes).map(([name, text], index) => [`t${index}`, `---\nname: "${name}"\n${inputsYaml}---\n\n${text}`]),
  ),
})

const format = (value) => `${value.toFixed(2)} ms`

const xvfb = await startXvfb()
const session = await startApp(xvfb.display, { binary: join(build, 'quillforge'), args: ['--automation'] }, {}, { rootFolder: library.root })
const { browser } = session
try {
  // A hundred keystrokes on a large text may take longer than the harness's 30 s.
  await browser.setTimeout({ script: 600000 })
  const row = async (name) => {
    const element = await browser.$(`//button[@aria-selected][starts-with(normalize-space(.), "${name}")]`)
    await element.waitForClickable()
    await element.click()
  }
  await row('bench')
  const results = []
  const shown = (action) => browser.execute((action) => document.querySelector(`[data-action="${action}"]`).classList.contains('bg-accent'), action)
  const show = async (action, wanted) => {
    if ((await shown(action)) !== wanted) await (await browser.$(`[data-action="${action}"]`)).click()
  }
  const floor = '[data-bench-floor] textarea'
  // Each state: the preview and the input panel as it needs them, and a bare text area laid over the editor's or not.
  const STATES = [
    ['full', 'editor                 ', true, true, false],
    ['noPreview', '  its preview hidden   ', false, true, false],
    ['bare', '  and its inputs too   ', false, false, false],
    ['floor', 'bare text area         ', true, true, true],
  ]
  // Letters and a line break now and then, typed in the middle of the text.
  const keys = Array.from({ length: Math.ceil(keystrokes / rounds) }, (_, index) => (index % 12 === 11 ? '\uE007' : 'abcdefghijk'[index % 12]))
  for (const [name, text] of Object.entries(sizes)) {
    await row(name)
    await browser.waitUntil(() => browser.execute((length) => document.querySelector('textarea')?.value.length === length, text.length))
    const times = Object.fromEntries(STATES.map(([key]) => [key, { work: [], frame: [] }]))
    for (let round = 0; round < rounds; round++) {
      // The order turns each round, so that no state always follows the same one.
      const order = [...STATES.slice(round % STATES.length), ...STATES.slice(0, round % STATES.length)]
      for (const [key, , preview, inputs, isFloor] of order) {
        await show('preview', preview)
        await show('inputs', inputs)
        if (isFloor) await browser.execute(addFloorInPage, true)
        const selector = isFloor ? floor : '.template-textarea textarea'
        await browser.execute((selector) => {
          const area = document.querySelector(selector)
          const middle = Math.floor(area.value.length / 2)
          area.focus()
          area.setSelectionRange(middle, middle)
        }, selector)
        for (const { work, frame } of await typeKeys(browser, selector, keys)) {
          times[key].work.push(work)
          times[key].frame.push(frame)
        }
        if (isFloor) await browser.execute(() => document.querySelector('[data-bench-floor]').remove())
      }
    }
    results.push({ name, times })
    // Back to the text as loaded, so the next template opens without the unsaved-changes question.
    await browser.execute((original) => {
      const area = document.querySelector('textarea')
      area.value = original
      area.dispatchEvent(new InputEvent('input', { bubbles: true }))
    }, text)
    await browser.waitUntil(async () => !(await (await browser.$('[data-unsaved]')).isExisting()))
  }
  const count = rounds * keys.length
  console.log(`Template editor, medians of ${count} real keystrokes per state (work: key to the page's update and layout; frame: to the painted frame)`)
  for (const { name, times } of results) {
    console.log(`${name}:`)
    for (const [key, label] of STATES) console.log(`  ${label} work ${format(median(times[key].work))}   frame ${format(median(times[key].frame))}`)
    const ratio = median(times.full.frame) / median(times.floor.frame)
    console.log(`  editor / bare text area, frame: ${ratio.toFixed(2)}x (target <= 1.2x)`)
  }
} finally {
  await session.stop()
  xvfb.stop()
  library.remove()
}
