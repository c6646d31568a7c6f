// The library view on a large library (200 groups of 50 templates of about 2 KB), in the real window, as ratios
// against baselines measured in the same run:
// - the folder chooser's answer arriving in the page to the main screen painted, against the get_groups command alone;
// - page start with a stored root to the main screen painted, against the same;
// - for reference, the group list's rows put into a fresh page as plain markup (no script) to the frame painted: what
//   drawing the rows costs the browser alone, below which the page cannot go;
// - one keystroke in the search field to the next painted frame, against keystrokes in a field the page ignores.
//
// node bench/library_view_bench.mjs BUILD-DIR
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join, resolve } from 'node:path'
import { chooseFolderInPicker, menuProbe, startApp, startXvfb, writeSettings } from '../tests/e2e/harness.mjs'

const build = resolve(process.argv[2] ?? 'build/release')
// The chooser is driven through the menu probe, which reports what it shows.
process.env.QF_MENU_PROBE ??= join(build, 'tests', 'libqf_e2e_menu_probe.so')
const runs = Number(process.env.QF_BENCH_RUNS ?? 10)
// Each pick drives the real chooser, which takes seconds of pauses.
const picks = Number(process.env.QF_BENCH_PICKS ?? 5)
const keystrokes = 50

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)]
const mean = (values) => values.reduce((sum, value) => sum + value, 0) / values.length

function makeLargeLibrary() {
  const root = mkdtempSync(join(tmpdir(), 'qf-bench-library-'))
  const body = 'Write about {{ topic }} for {{ audience }}.\n'.repeat(45)
  for (let g = 0; g < 200; g++) {
    for (let t = 0; t < 50; t++) {
      const dir = join(root, `group-${String(g).padStart(3, '0')}`, `template-${t}`)
      mkdirSync(dir, { recursive: true })
      writeFileSync(join(dir, 'template.md'), `---\nname: "Template ${g}.${t} ${t % 2 ? 'draft' : 'email'}"\n---\n${body}`)
    }
  }
  return root
}

// Reloads the page and answers the milliseconds from its navigation to the painting of the first frame that shows the
// group list.
async function startToMainScreen(browser) {
  await browser.refresh()
  const answer = await browser.executeAsync((done) => {
    const early = document.querySelector('[role="listbox"]') !== null
    const probe = () => {
      // The frame's callbacks run before it is painted; the task after them runs once it has been.
      if (document.querySelector('[role="listbox"]')) setTimeout(() => done({ early, ms: performance.now() }))
      else requestAnimationFrame(probe)
    }
    requestAnimationFrame(probe)
  })
  // The probe must have been in place before the list was drawn, or the figure says nothing.
  if (answer.early) throw new Error('the group list was drawn before the probe started')
  return answer.ms
}

// From the choose-folder screen, picks `folder` in the real chooser and answers the milliseconds from the chooser's
// answer arriving in the page to the painting of the first frame that shows the group list.
async function pickToMainScreen(run, folder) {
  const { browser, session } = run
  writeSettings(session.env, {})
  await browser.refresh()
  const select = browser.$('button=Select Folder')
  await select.waitForClickable()
  await browser.execute(() => {
    // The page reaches the command through this object on every call: a wrapper here sees the answer first.
    const library = window.electronAPI.promptLibrary
    const pick = library.selectRootFolder
    window.__picked = null
    library.selectRootFolder = () =>
      pick().then((chosen) => {
        const answered = performance.now()
        const early = document.querySelector('[role="listbox"]') !== null
        const probe = () => {
          // The frame's callbacks run before it is painted; the task after them runs once it has been.
          if (!document.querySelector('[role="listbox"]')) return requestAnimationFrame(probe)
          setTimeout(() => (window.__picked = { early, ms: performance.now() - answered }))
        }
        requestAnimationFrame(probe)
        return chosen
      })
  })
  await select.click()
  await chooseFolderInPicker(run, folder)
  await browser.waitUntil(() => browser.execute(() => window.__picked !== null))
  const answer = await browser.execute(() => window.__picked)
  if (answer.early) throw new Error('the group list was drawn before the chooser answered')
  return answer.ms
}

// On a freshly loaded choose-folder screen, puts `markup` into the page at once and answers the milliseconds to the
// painting of the first frame that shows it.
async function markupToPainted(browser, session, markup) {
  writeSettings(session.env, {})
  await browser.refresh()
  await browser.$('button=Select Folder').waitForClickable()
  return browser.executeAsync((markup, done) => {
    const started = performance.now()
    const host = document.createElement('div')
    host.style.cssText = 'position:fixed;inset:0 auto 0 0;width:256px;overflow:auto;z-index:99999'
    host.className = 'bg-background'
    host.innerHTML = markup
    document.body.append(host)
    // The frame's callbacks run before it is painted; the task after them runs once it has been.
    requestAnimationFrame(() => setTimeout(() => done(performance.now() - started)))
  }, markup)
}

async function getGroupsAlone(browser) {
  return browser.executeAsync((done) => {
    const started = performance.now()
    window.__shell.invoke('get_groups', {}).then(() => done(performance.now() - started))
  })
}

// Types into the element, one key at a time, and answers each key's time to the frame after it.
async function keystrokeFrames(browser, selector) {
  await browser.execute((selector) => {
    window.__frames = []
    const field = document.querySelector(selector)
    field.focus()
    field.addEventListener(
      'keydown',
      () => {
        const started = performance.now()
        // The frame's callbacks run before it is painted; the task after them runs once it has been.
        requestAnimationFrame(() => setTimeout(() => window.__frames.push(performance.now() - started)))
      },
      { capture: true },
    )
  }, selector)
  const keys = ['e', 'm', 'a', 'i', 'l', 'Backspace', 'Backspace', 'Backspace', 'Backspace', 'Backspace']
  for (let i = 0; i < keystrokes; i++) {
    await browser.keys(keys[i % keys.length])
    await browser.waitUntil(() => browser.execute((count) => window.__frames.length >= count, i + 1))
  }
  return browser.execute(() => window.__frames)
}

const xvfb = await startXvfb()
const root = makeLargeLibrary()
const probe = menuProbe()
const session = await startApp(xvfb.display, { binary: join(build, 'quillforge'), args: ['--automation'] }, probe.env, {
  rootFolder: root,
})
try {
  const { browser } = session
  await browser.$('[role="listbox"]').waitForExist()
  const picked = []
  const pickAlone = []
  for (let i = 0; i < picks; i++) {
    picked.push(await pickToMainScreen({ xvfb, probe, session, browser }, root))
    pickAlone.push(await getGroupsAlone(browser))
  }
  console.log(
    `library pick: main screen painted ${median(picked).toFixed(1)} ms after the chooser's answer, get_groups alone ` +
      `${median(pickAlone).toFixed(1)} ms (medians of ${picks}): ${(median(picked) / median(pickAlone)).toFixed(2)}x (target <= 1.3x)`,
  )

  const rows = await browser.execute(() => document.querySelector('[role="listbox"]').outerHTML)
  const drawn = []
  for (let i = 0; i < picks; i++) drawn.push(await markupToPainted(browser, session, rows))
  console.log(
    `for reference: the ${await browser.execute(() => document.querySelectorAll('[role="listbox"] button').length)} ` +
      `group rows as plain markup, no script, painted ${median(drawn).toFixed(1)} ms after they were put in a fresh ` +
      `page (median of ${picks}): ${(median(drawn) / median(pickAlone)).toFixed(2)}x of get_groups alone`,
  )
  writeSettings(session.env, { rootFolder: root })

  const start = []
  const alone = []
  for (let i = 0; i < runs; i++) {
    start.push(await startToMainScreen(browser))
    alone.push(await getGroupsAlone(browser))
  }
  console.log(
    `library start: main screen painted ${median(start).toFixed(1)} ms after page start, get_groups alone ` +
      `${median(alone).toFixed(1)} ms (medians of ${runs}): ${(median(start) / median(alone)).toFixed(2)}x (target <= 1.3x)`,
  )

  // With a group selected, so that a keystroke filters and redraws both columns.
  await browser.$('[role="listbox"] button').click()
  await browser.$('[data-column="templates"] [role="listbox"]').waitForExist()
  await browser.execute(() => {
    const idle = document.createElement('input')
    idle.id = 'bench-idle'
    idle.style.cssText = 'position:fixed;right:8px;bottom:8px;width:160px;z-index:99999'
    document.body.append(idle)
  })
  const idle = await keystrokeFrames(browser, '#bench-idle')
  const search = await keystrokeFrames(browser, 'input[placeholder="Search..."]')
  console.log(
    `search keystroke to next frame: ${mean(search).toFixed(1)} ms, the same page ignoring the key ` +
      `${mean(idle).toFixed(1)} ms (means of ${keystrokes}): +${(mean(search) - mean(idle)).toFixed(1)} ms (target <= 16.7 ms)`,
  )
} finally {
  await session.stop()
  xvfb.stop()
  probe.remove()
  rmSync(root, { recursive: true, force: true })
}
