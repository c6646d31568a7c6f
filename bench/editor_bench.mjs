// Keystroke to painted frame in the template editor's text area, in the real window, for a 20 KB and a 100 KB
// template, against baselines measured in the same run: the same page with the preview hidden (and with the input
// panel hidden too), and marked plus DOMPurify alone on the same texts in the same page (with the page's changes to the
// lexer's rules, and for reference as shipped).
//
// node bench/editor_bench.mjs BUILD-DIR
import { dirname, join, resolve } from 'node:path'
import { fileURLToPath } from 'node:url'
import { makeLibrary, startApp, startXvfb } from '../tests/e2e/harness.mjs'
import { pageBundle } from './pageBundle.mjs'

const build = resolve(process.argv[2] ?? 'build/release')
const ui = resolve(dirname(fileURLToPath(import.meta.url)), '../ui')
const keystrokes = Number(process.env.QF_BENCH_KEYSTROKES ?? 100)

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

// Types `count` characters into the middle of the text area as the browser does on a key press, and measures each
// from the input event to the end of Vue's update with layout forced (the work), and to the painted frame after it.
function typeInPage(selector, count, done) {
  const area = document.querySelector(selector)
  let position = Math.floor(area.value.length / 2)
  const work = []
  const frame = []
  const channel = new MessageChannel()
  let step = 0
  let started = 0
  channel.port1.onmessage = () => {
    frame.push(performance.now() - started)
    if (++step < count) setTimeout(type, 0)
    else done({ work, frame })
  }
  function type() {
    started = performance.now()
    area.setRangeText('x', position, position, 'end')
    position++
    area.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'insertText', data: 'x' }))
    // Vue's update runs as a microtask queued by the handler; this one runs after it.
    // The text area's own text is laid out only when something asks for it: its scroll position does.
    queueMicrotask(() => {
      void document.body.offsetHeight
      void area.scrollTop
      work.push(performance.now() - started)
    })
    requestAnimationFrame(() => channel.port2.postMessage(null))
  }
  area.focus()
  type()
}

// The browser's own editing cost: a plain text area with the editor's classes, rectangle and text, laid over the
// editor's, with nothing listening to it; its text transparent as the editor's, or shown.
function addFloorInPage(shown) {
  const real = document.querySelector('.template-textarea')
  const { top, left, width, height } = real.getBoundingClientRect()
  const wrapper = document.createElement('div')
  wrapper.className = real.className
  wrapper.dataset.benchFloor = ''
  Object.assign(wrapper.style, { position: 'fixed', top: `${top}px`, left: `${left}px`, width: `${width}px`, height: `${height}px`, zIndex: '9999' })
  const area = document.createElement('textarea')
  area.className = real.querySelector('textarea').className
  area.spellcheck = false
  if (shown) area.classList.remove('text-transparent')
  area.style.backgroundColor = getComputedStyle(document.body).backgroundColor
  area.value = real.querySelector('textarea').value
  wrapper.append(area)
  document.body.append(wrapper)
}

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

const mean = (values) => values.reduce((sum, value) => sum + value, 0) / values.length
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
  // The libraries as shipped, on a few keystrokes only: their lexer is slow in this engine (see anchoredRules.ts).
  const shipped = {}
  for (const [name, text] of Object.entries(sizes)) shipped[name] = mean(await browser.execute(parseAndSanitizeInPage, text, Math.min(keystrokes, 5)))
  await browser.execute(() => window.__benchLibraries.speedUpLexer())
  const results = []
  for (const [name, text] of Object.entries(sizes)) {
    await row(name)
    await browser.waitUntil(() => browser.execute((length) => document.querySelector('textarea')?.value.length === length, text.length))
    // Each page state is measured in turn: everything shown, then the preview hidden, then the input panel too.
    // Ten keystrokes per script call: one call must answer within the driver connection's time limit.
    const measure = async (selector = 'textarea') => {
      await browser.executeAsync(typeInPage, selector, 10)
      const all = { work: [], frame: [] }
      for (let done = 0; done < keystrokes; done += 10) {
        const { work, frame } = await browser.executeAsync(typeInPage, selector, Math.min(10, keystrokes - done))
        all.work.push(...work)
        all.frame.push(...frame)
      }
      return all
    }
    const baselineTimes = async (text, count) => {
      const times = []
      for (let done = 0; done < count; done += 10) times.push(...(await browser.execute(parseAndSanitizeInPage, text, Math.min(10, count - done))))
      return times
    }
    const floorAt = async (shown) => {
      await browser.execute(addFloorInPage, shown)
      const times = await measure('[data-bench-floor] textarea')
      await browser.execute(() => document.querySelector('[data-bench-floor]').remove())
      return times
    }
    const full = await measure()
    const floorShown = await floorAt(false)
    await (await browser.$('[data-action="preview"]')).click()
    const noPreview = await measure()
    const floorHidden = await floorAt(false)
    const floorVisible = await floorAt(true)
    await (await browser.$('[data-action="inputs"]')).click()
    const bare = await measure()
    await (await browser.$('[data-action="preview"]')).click()
    await (await browser.$('[data-action="inputs"]')).click()
    const baseline = await baselineTimes(text, keystrokes)
    results.push({ name, full, noPreview, bare, floorShown, floorHidden, floorVisible, baseline: mean(baseline) })
    // Back to the text as loaded, so the next template opens without the unsaved-changes question.
    await browser.execute((original) => {
      const area = document.querySelector('textarea')
      area.value = original
      area.dispatchEvent(new InputEvent('input', { bubbles: true }))
    }, text)
    await browser.waitUntil(async () => !(await (await browser.$('[data-unsaved]')).isExisting()))
  }
  console.log(`Template editor, mean over ${keystrokes} keystrokes (work: input event to Vue's update and layout; frame: to the painted frame)`)
  for (const { name, full, noPreview, bare, floorShown, floorHidden, floorVisible, baseline } of results) {
    console.log(`${name}:`)
    console.log(`  preview and inputs shown   work ${format(mean(full.work))}   frame ${format(mean(full.frame))}`)
    console.log(`  preview hidden             work ${format(mean(noPreview.work))}   frame ${format(mean(noPreview.frame))}`)
    console.log(`  preview and inputs hidden  work ${format(mean(bare.work))}   frame ${format(mean(bare.frame))}`)
    console.log(`  bare text area, half height work ${format(mean(floorShown.work))}   frame ${format(mean(floorShown.frame))}`)
    console.log(`  bare text area, full height work ${format(mean(floorHidden.work))}   frame ${format(mean(floorHidden.frame))}`)
    console.log(`  the same, its text shown    work ${format(mean(floorVisible.work))}   frame ${format(mean(floorVisible.frame))}`)
    console.log(`  marked + DOMPurify alone   ${format(baseline)} (lexer rules as shipped: ${format(shipped[name])})`)
    console.log(`  full work / baseline ${(mean(full.work) / baseline).toFixed(2)}x; preview's share ${format(mean(full.work) - mean(noPreview.work))}`)
  }
} finally {
  await session.stop()
  xvfb.stop()
  library.remove()
}
