// Opening a template, in the real window of a library of 200 groups of 50 templates, as ratios against floors
// measured alternately in the same run (medians):
// - the page's read of a template (promptLibrary.getTemplate, as the editor asks it) against the bridge's raw answer
//   to the same command (window.__shell.invoke, which only parses the answer), at 20 KB, 1 MB and 8 MB;
// - a click on the template's row to the first painted frame whose text area holds its text, against a click on a
//   button that only reads the template with the raw call and puts its text into a bare text area of the editor's
//   size, at 1.4 KB, 20 KB and 1 MB; the highlighting's and the preview's own times to their painted frames are given
//   beside it, since they draw after the text.
//
// node bench/open_template_bench.mjs BUILD-DIR
import { mkdirSync, writeFileSync } from 'node:fs'
import { join, resolve } from 'node:path'
import { makeLibrary, startApp, startXvfb } from '../tests/e2e/harness.mjs'
import { rowStartingWith } from '../tests/e2e/sidebar.mjs'

const build = resolve(process.argv[2] ?? 'build/release')
const runs = Number(process.env.QF_BENCH_RUNS ?? 7)

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)]
const KB = 1024

// Markdown with placeholders, quotes, backslashes and line breaks (each one an escape in the answer's JSON text).
function body(bytes) {
  const lines = [
    '## Section about {{ topic }}',
    '',
    'Write "clearly" for {{ audience }}: **bold**, *italic*, `code`, a [link](https://example.com) and a \\ backslash.',
    '- a list item with {{ topic }}',
    '- another item',
    '',
  ]
  const unit = `${lines.join('\n')}\n`
  return unit.repeat(Math.ceil(bytes / unit.length)).slice(0, bytes)
}

// Every placeholder declared, so that a template opens unmodified and can be left without the unsaved question.
const front = (name) =>
  `---\nname: "${name}"\ninputs:\n  topic:\n    type: string\n    default: "cats"\n  audience:\n    type: string\n---\n\n`
const opened = { '1.4 KB': 1.4 * KB, '20 KB': 20 * KB, '1 MB': 1024 * KB }
const read = { '20 KB': 20 * KB, '1 MB': 1024 * KB, '8 MB': 8192 * KB }
const texts = Object.fromEntries(
  [...new Set([...Object.values(opened), ...Object.values(read)])].map((bytes) => [bytes, body(Math.round(bytes))]),
)
const idOf = (bytes) => `size-${Math.round(bytes)}`

function makeBenchLibrary() {
  const bench = { step: `${front('Step away')}A short one.` }
  for (const [bytes, text] of Object.entries(texts)) bench[idOf(bytes)] = `${front(`Size ${idOf(bytes)}`)}${text}`
  const library = makeLibrary({ 'aaa-bench': bench })
  const filler = `${front('Filler')}${body(1.4 * KB)}`
  for (let g = 0; g < 199; g++) {
    for (let t = 0; t < 50; t++) {
      const dir = join(library.root, `group-${String(g).padStart(3, '0')}`, `template-${t}`)
      mkdirSync(dir, { recursive: true })
      writeFileSync(join(dir, 'template.md'), filler)
    }
  }
  return library
}

// Alternates the page's read and the raw call in the page; answers the milliseconds of each, or the page's failure.
function readsInPage(groupId, templateId, runs, done) {
  const ours = () => window.electronAPI.promptLibrary.getTemplate(groupId, templateId, true)
  const raw = () => window.__shell.invoke('get_template', { groupId, templateId, withVersion: true })
  const times = { ours: [], raw: [] }
  ;(async () => {
    for (let i = 0; i < runs; i++) {
      for (const name of i % 2 ? ['raw', 'ours'] : ['ours', 'raw']) {
        const started = performance.now()
        await (name === 'ours' ? ours() : raw())
        times[name].push(performance.now() - started)
      }
    }
    done({ times })
  })().catch((error) => done({ error: String(error) }))
}

// Starts watching for the next click: `window.__opened` gets the milliseconds from it to the painted frame whose text
// area shows its `length` characters, to the one whose highlighting overlay holds them, and to the one whose preview
// shows the new text; or the page's failure.
function armOpenInPage(length) {
  const oldPreviewText = document.querySelector('[data-preview]')?.textContent
  window.__opened = null
  document.addEventListener(
    'click',
    () => {
      const clicked = performance.now()
      const result = {}
      const probe = () => {
        const failed = document.querySelector('[data-load-error]')
        if (failed) return (window.__opened = { failed: failed.textContent.trim() })
        const area = document.querySelector('.template-textarea textarea')
        const holds = area?.value.length === length
        const overlaid = holds && area.closest('.template-textarea').querySelector('div')?.childElementCount > 0
        // The text area shows its own text until the highlighting overlay takes over.
        const shown = overlaid || (holds && !area.classList.contains('text-transparent'))
        const preview = document.querySelector('[data-preview]')
        const previewed = holds && preview?.childElementCount > 0 && preview.textContent !== oldPreviewText
        // The frame's callbacks run before it is painted; the task after them runs once it has been.
        const painted = (name, reached) => {
          if (!reached || result[name] !== undefined) return
          result[name] = null
          setTimeout(() => (result[name] = performance.now() - clicked))
        }
        painted('text', shown)
        painted('overlay', overlaid)
        painted('preview', previewed)
        if (['text', 'overlay', 'preview'].some((name) => typeof result[name] !== 'number')) requestAnimationFrame(probe)
        else window.__opened = result
      }
      requestAnimationFrame(probe)
    },
    { capture: true, once: true },
  )
}

// The floor: a button that reads the template with the raw call and shows its text in a bare text area laid where
// the editor's is, with its classes but its text shown; `window.__opened` gets the click's time to the painted frame.
function armFloorInPage(groupId, templateId) {
  const real = document.querySelector('.template-textarea textarea')
  const { top, left, width, height } = real.getBoundingClientRect()
  window.__opened = null
  const button = document.createElement('button')
  button.id = 'bench-floor'
  button.textContent = 'floor'
  button.style.cssText = 'position:fixed;right:8px;bottom:8px;z-index:99999'
  button.addEventListener('click', () => {
    const clicked = performance.now()
    window.__shell.invoke('get_template', { groupId, templateId, withVersion: true }).then((template) => {
      const area = document.createElement('textarea')
      area.className = real.className
      area.classList.remove('text-transparent')
      area.spellcheck = false
      area.dataset.benchFloor = ''
      Object.assign(area.style, { position: 'fixed', top: `${top}px`, left: `${left}px`, width: `${width}px`, height: `${height}px`, zIndex: '9999' })
      area.style.backgroundColor = getComputedStyle(document.body).backgroundColor
      area.value = template.content
      document.body.append(area)
      requestAnimationFrame(() => setTimeout(() => (window.__opened = { text: performance.now() - clicked })))
    })
  })
  document.body.append(button)
}

const xvfb = await startXvfb()
const library = makeBenchLibrary()
const session = await startApp(xvfb.display, { binary: join(build, 'quillforge'), args: ['--automation'] }, {}, { rootFolder: library.root })
const { browser } = session
try {
  await browser.setTimeout({ script: 600000 })
  const click = async (selector) => {
    const element = await browser.$(selector)
    // A loaded machine takes long over the first listing of ten thousand templates.
    await element.waitForClickable({ timeout: 300000 })
    await element.click()
  }
  const result = async () => {
    await browser.waitUntil(() => browser.execute(() => window.__opened !== null), { timeout: 300000, interval: 50 })
    return browser.execute(() => window.__opened)
  }
  const stepAway = async () => {
    await click(rowStartingWith('Step away'))
    await browser.waitUntil(() => browser.execute(() => document.querySelector('.template-textarea textarea')?.value === 'A short one.'), { timeout: 300000 })
  }
  await click(rowStartingWith('aaa-bench'))
  await stepAway()

  console.log(`Reading a template: the page's getTemplate against the raw call, alternating (medians of ${runs})`)
  for (const [name, bytes] of Object.entries(read)) {
    // A failure may also reach the driver as the script's own error.
    const answer = await browser.executeAsync(readsInPage, 'aaa-bench', idOf(bytes), runs).catch((error) => ({ error: error.message }))
    if (answer.error) {
      console.log(`  ${name.padEnd(7)} page fails: ${answer.error}`)
      continue
    }
    const ours = median(answer.times.ours)
    const raw = median(answer.times.raw)
    console.log(`  ${name.padEnd(7)} page ${ours.toFixed(1).padStart(8)} ms  raw ${raw.toFixed(1).padStart(8)} ms  ratio ${(ours / raw).toFixed(2)}x (target <= 1.2x)`)
  }

  console.log(`Opening a template: click to its text painted, against the raw call and a bare text area, alternating (medians of ${runs})`)
  for (const [name, bytes] of Object.entries(opened)) {
    const id = idOf(bytes)
    const length = texts[bytes].length
    const times = { ours: [], floor: [], overlay: [], preview: [] }
    let failure
    for (let i = 0; i < runs && !failure; i++) {
      for (const which of i % 2 ? ['floor', 'ours'] : ['ours', 'floor']) {
        if (which === 'ours') {
          await browser.execute(armOpenInPage, length)
          await click(rowStartingWith(`Size ${id}`))
          const { failed, text, overlay, preview } = await result()
          if (failed) {
            failure = failed
            break
          }
          times.ours.push(text)
          times.overlay.push(overlay)
          times.preview.push(preview)
        } else {
          await browser.execute(armFloorInPage, 'aaa-bench', id)
          await click('#bench-floor')
          times.floor.push((await result()).text)
          await browser.execute(() => document.querySelectorAll('#bench-floor, [data-bench-floor]').forEach((e) => e.remove()))
        }
        await stepAway()
      }
    }
    if (failure) {
      console.log(`  ${name.padEnd(7)} the page fails to open it: ${failure}`)
      continue
    }
    const ours = median(times.ours)
    const floor = median(times.floor)
    console.log(
      `  ${name.padEnd(7)} text painted ${ours.toFixed(1).padStart(8)} ms  floor ${floor.toFixed(1).padStart(8)} ms  ratio ${(ours / floor).toFixed(2)}x ` +
        `(target <= 1.2x); highlighting painted ${median(times.overlay).toFixed(1)} ms; preview painted ${median(times.preview).toFixed(1)} ms`,
    )
  }
} finally {
  await session.stop()
  xvfb.stop()
  library.remove()
}
