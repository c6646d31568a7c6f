// Keystroke to painted frame in the template editor's text area, in the real window, for a 20 KB and a 100 KB
// template, typed with real keys (so the page's undo history and every other listener run as for a user), against
// baselines measured in the same run: the same page with the preview hidden (and with the input panel hidden too),
// bare text areas, and marked plus DOMPurify alone on the same texts in the same page. The page states are measured in turn, a few keystrokes each, the
// order turned each round; figures are medians.
//
// node bench/editor_bench.mjs BUILD-DIR
import { dirname, join, resolve } from 'node:path'
import { fileURLToPath } from 'node:url'
import { makeLibrary, startApp, startXvfb } from '../tests/e2e/harness.mjs'
import { addFloorInPage, median, typeKeys } from './keystrokes.mjs'
import { pageBundle } from './pageBundle.mjs'

const build = resolve(process.argv[2] ?? 'build/release')
const ui = resolve(dirname(fileURLToPath(import.meta.url)), '../ui')
const keystrokes = Number(process.env.QF_BENCH_KEYSTROKES ?? 100)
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
const sizes = { '20 KB': template(20 * 1024), '100 KB': template(100 * 1024) }
const library = makeLibrary({
  bench: Object.fromEntries(
    Object.entries(sizes).map(([name, text], index) => [`t${index}`, `---\nname: "${name}"\n${inputsYaml}---\n\n${text}`]),
  ),
})

// The same texts as typed, through marked and DOMPurify with the editor's options and nothing else.
function parseAndSanitizeInPage(text, count) {
  const { marked, DOMPurify } = window.__benchLibraries
  const tags = ['p', 'br', 'strong', 'em', 'code', 'pre', 'blockquote', 'ul', 'ol', 'li', 'a', 'h1', 'h2', 'h3', 'h4', 'h5', 'h6', 'span', 'mark']
  const times = []
  let position = Math.floor(text.length / 2)
  let current = text
  for (let index = 0; index < count; index++) {
    current = current.slice(0, position) + 'x' + current.slice(position)
    position++
    const started = performance.now()
    DOMPurify.sanitize(marked.parse(current, { gfm: true, breaks: true }), { ALLOWED_TAGS: tags, ALLOWED_ATTR: ['href', 'class'] })
    times.push(performance.now() - started)
  }
  return times
}

const format = (value) => `${value.toFixed(2)} ms`

const xvfb = await startXvfb()
const session = await startApp(xvfb.display, { binary: join(build, 'quillforge'), args: ['--automation'] }, {}, { rootFolder: library.root })
const { browser } = session
try {
  // A hundred keystrokes on a large text may take longer than the harness's 30 s.
  await browser.setTimeout({ script: 600000 })
  await browser.execute(await pageBundle(ui, 'markdownLibraries.ts'))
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
    ['full', 'preview and inputs shown   ', true, true, null],
    ['noPreview', 'preview hidden             ', false, true, null],
    ['bare', 'preview and inputs hidden  ', false, false, null],
    ['floorShown', 'bare text area, half height', true, true, false],
    ['floorHidden', 'bare text area, full height', false, true, false],
    ['floorVisible', 'the same, its text shown   ', false, true, true],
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
      for (const [key, , preview, inputs, floorShownText] of order) {
        await show('preview', preview)
        await show('inputs', inputs)
        if (floorShownText !== null) await browser.execute(addFloorInPage, floorShownText)
        const selector = floorShownText === null ? '.template-textarea textarea' : floor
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
        if (floorShownText !== null) await browser.execute(() => document.querySelector('[data-bench-floor]').remove())
      }
    }
    await show('preview', true)
    await show('inputs', true)
    const baseline = []
    for (let done = 0; done < keystrokes; done += 10) baseline.push(...(await browser.execute(parseAndSanitizeInPage, text, Math.min(10, keystrokes - done))))
    results.push({ name, times, baseline: median(baseline) })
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
  for (const { name, times, baseline } of results) {
    console.log(`${name}:`)
    for (const [key, label] of STATES) console.log(`  ${label} work ${format(median(times[key].work))}   frame ${format(median(times[key].frame))}`)
    console.log(`  marked + DOMPurify alone    ${format(baseline)}`)
    const full = median(times.full.work)
    console.log(`  full work / baseline ${(full / baseline).toFixed(2)}x; preview's share ${format(full - median(times.noPreview.work))}`)
  }
} finally {
  await session.stop()
  xvfb.stop()
  library.remove()
}
