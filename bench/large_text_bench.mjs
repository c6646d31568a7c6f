// The template editor on a 1 MB template, typed into with real keys, against a bare text area with the same text
// typed into the same way in the same page, the two measured in turn:
// - latency: a real key press to the painting of the frame after it, the editor with its preview and inputs shown;
// - memory: the web process's growth over keystrokes of words and line breaks, its PSS and RSS read from /proc once
//   each has settled. Twice: as the app runs, and with every garbage collection a full one (JavaScriptCore's
//   useGenerationalGC off), which shows what the page keeps. As the app runs, each young collection (one after
//   nearly every keystroke) moves the text of the moment into the old generation, where the texts typed over stay
//   until a full collection, which the engine defers and a page cannot ask for.
// The bare text area's events stop before the page's listeners, the undo history's included.
//
// Memory is measured over 1,000 keystrokes a state. As the app runs, it is measured after the latency rounds: the
// engine's first full collection comes late (in a fresh page, after some 250 keystrokes at this size, with some 250 MB
// of texts typed over), and a cold start would measure that wait.
//
// node bench/large_text_bench.mjs BUILD-DIR
// QF_BENCH_ROUNDS=0 measures the memory alone, in a fresh page as the app runs (see above).
import { join, resolve } from 'node:path'
import { makeLibrary, startApp, startXvfb } from '../tests/e2e/harness.mjs'
import { addFloorInPage, median, memoryOf, pressKeys, typeKeys, webProcessOf, wordsWithLineBreaks } from './keystrokes.mjs'

const build = resolve(process.argv[2] ?? 'build/release')
const memoryKeystrokes = Number(process.env.QF_BENCH_MEMORY_KEYSTROKES ?? 1000)
const memoryRounds = Number(process.env.QF_BENCH_MEMORY_ROUNDS ?? 1)
const latencyRounds = Number(process.env.QF_BENCH_ROUNDS ?? 5)
const latencyKeystrokes = Number(process.env.QF_BENCH_KEYSTROKES ?? 20)

// Paragraphs of prose with a placeholder now and then, a line break every few words, to 1 MB.
function largeText(bytes) {
  const lines = []
  for (let length = 0, index = 0; length < bytes; index++) {
    const line = index % 40 === 39 ? '' : `Line ${index} of the template, about {{ topic }} and more words here.`
    lines.push(line)
    length += line.length + 1
  }
  return lines.join('\n').slice(0, bytes)
}

const text = largeText(1024 * 1024)
// The text is put into the editor by the page rather than read from the file, so that these figures do not depend on
// how a large file is read.
const library = makeLibrary({ bench: { large: '---\nname: "Large"\ninputs:\n  topic:\n    type: string\n---\n\nsmall' } })

// The caret in the middle of the text, where a keystroke moves the most text after it.
const caretToMiddle = (browser, selector) =>
  browser.execute((selector) => {
    const area = document.querySelector(selector)
    const middle = area.value.indexOf('\n', area.value.length / 2) + 1
    area.focus()
    area.setSelectionRange(middle, middle)
  }, selector)

// The large text in the editor, as a value set by the page: each round starts from the same text and an empty
// history, as a value set behind the history's back makes it start afresh.
const resetEditor = (browser) =>
  browser.execute((original) => {
    const area = document.querySelector('.template-textarea textarea')
    area.value = original
    area.dispatchEvent(new InputEvent('input', { bubbles: true }))
  }, text)

// Waits until the process's memory has stopped moving (the collector has had its go), and answers it.
async function settledMemory(pid) {
  let last = memoryOf(pid)
  for (let tries = 0; tries < 30; tries++) {
    await new Promise((done) => setTimeout(done, 1000))
    const now = memoryOf(pid)
    if (Math.abs(now.pss - last.pss) < 0.5) return now
    last = now
  }
  return last
}

// Real keys, one press and release each, as a user types them: a few to an action, as a quick typist outruns the
// frames of a megabyte, so that a thousand of them fit the bench's time.
async function typeMany(browser, selector, keys) {
  await caretToMiddle(browser, selector)
  for (let index = 0; index < keys.length; index += 20) await pressKeys(browser, keys.slice(index, index + 20))
}

const editor = '.template-textarea textarea'
const floor = '[data-bench-floor] textarea'

// One app, started with `env`: the keystroke latency when asked for, and each state's memory growth.
async function measure(env, { latency }) {
  const xvfb = await startXvfb()
  const session = await startApp(xvfb.display, { binary: join(build, 'quillforge'), args: ['--automation'] }, env, { rootFolder: library.root })
  const { browser } = session
  try {
    await browser.setTimeout({ script: 600000 })
    for (const name of ['bench', 'Large']) {
      const row = await browser.$(`//button[@aria-selected][starts-with(normalize-space(.), "${name}")]`)
      await row.waitForClickable()
      await row.click()
    }
    await browser.$(editor).waitForExist()
    await resetEditor(browser)
    const pid = webProcessOf(session.home)

    const frames = { editor: [], floor: [] }
    for (let round = 0; latency && round < latencyRounds; round++) {
      const keys = wordsWithLineBreaks(latencyKeystrokes)
      // Each round starts with the other one, so that neither always follows the other.
      for (const which of round % 2 ? ['floor', 'editor'] : ['editor', 'floor']) {
        if (which === 'floor') await browser.execute(addFloorInPage, true)
        await caretToMiddle(browser, which === 'floor' ? floor : editor)
        const times = await typeKeys(browser, which === 'floor' ? floor : editor, keys)
        frames[which].push(...times.map((time) => time.frame))
        console.error(`latency round ${round} ${which}: ${median(times.map((time) => time.frame)).toFixed(1)} ms`)
        if (which === 'floor') await browser.execute(() => document.querySelector('[data-bench-floor]').remove())
      }
    }

    const growth = { editor: [], floor: [] }
    const keys = wordsWithLineBreaks(memoryKeystrokes)
    for (let round = 0; round < memoryRounds; round++) {
      for (const which of round % 2 ? ['floor', 'editor'] : ['editor', 'floor']) {
        if (which === 'floor') await browser.execute(addFloorInPage, true)
        else await resetEditor(browser)
        const before = await settledMemory(pid)
        await typeMany(browser, which === 'floor' ? floor : editor, keys)
        const after = await settledMemory(pid)
        growth[which].push({ pss: after.pss - before.pss, rss: after.rss - before.rss })
        console.error(`memory round ${round} ${which}${env.JSC_useGenerationalGC ? ', full collections' : ''}: PSS +${(after.pss - before.pss).toFixed(1)} MiB`)
        if (which === 'floor') await browser.execute(() => document.querySelector('[data-bench-floor]').remove())
      }
    }
    return { frames, growth }
  } finally {
    await session.stop()
    xvfb.stop()
  }
}

try {
  // The two apps run side by side, each in its own X server and web process, so that the bench takes the time of one;
  // the latency's two sides are measured alternately all the same.
  const [asRun, fullCollections] = await Promise.all([
    measure({}, { latency: true }),
    measure({ JSC_useGenerationalGC: 'false' }, { latency: false }),
  ])
  const ms = (values) => `${median(values).toFixed(1)} ms`
  const mib = (values) => `${median(values).toFixed(1)} MiB`
  const { frames } = asRun
  console.log(`Template editor on a ${(text.length / 1024 / 1024).toFixed(1)} MB template, with real keys`)
  if (frames.editor.length > 0)
    console.log(
      `  keystroke to painted frame (median of ${frames.editor.length}): editor ${ms(frames.editor)}, bare text area ` +
        `${ms(frames.floor)}: ${(median(frames.editor) / median(frames.floor)).toFixed(2)}x (target <= 1.2x)`,
    )
  for (const [{ growth }, collections] of [[asRun, 'as the app runs'], [fullCollections, 'every collection full']]) {
    for (const [which, label] of [['editor', 'editor'], ['floor', 'bare text area']]) {
      console.log(
        `  web process growth over ${memoryKeystrokes} keystrokes, ${label}, ${collections} (median of ${memoryRounds}): ` +
          `PSS ${mib(growth[which].map((g) => g.pss))}, RSS ${mib(growth[which].map((g) => g.rss))}`,
      )
    }
    const pss = (which) => median(growth[which].map((g) => g.pss))
    console.log(`  PSS growth, editor / bare text area, ${collections}: ${(pss('editor') / pss('floor')).toFixed(2)}x (target <= 1.2x)`)
  }
} finally {
  library.remove()
}
