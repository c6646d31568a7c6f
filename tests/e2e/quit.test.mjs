// Quitting with real input: Control+Q as keys, the menu's Quit and the window's close button. Each case runs its
// own app, since a quit that works ends it; the process and the template's file are checked after each answer.
import assert from 'node:assert/strict'
import { existsSync, readFileSync, rmSync } from 'node:fs'
import { join } from 'node:path'
import { describe, it } from 'node:test'
import {
  appProcesses,
  focusAppWindow,
  invokeFromPage,
  makeLibrary,
  menuProbe,
  shownElement,
  startApp,
  waitFor,
  waitForGone,
  xdotoolOn,
  xvfbForTests,
} from './harness.mjs'
import { rowStartingWith } from './sidebar.mjs'

const original = '---\nname: "Notes"\n---\n\nfirst line\n'
const added = ' and more'

const xvfb = xvfbForTests()

// The three ways out, each as the user takes it.
const ways = {
  'Control+Q': () => {
    focusAppWindow(xvfb.display)
    xdotoolOn(xvfb.display, 'key', '--clearmodifiers', 'ctrl+q')
  },
  'the menu\'s Quit': (app) => app.probe.choose('Quit Quillforge'),
  'the close button': (app) => app.probe.closeWindow(),
}

// An app on a library of one template, open in the editor; with `edit`, typed into and left unsaved.
async function startWithTemplate({ edit }) {
  const library = makeLibrary({ work: { notes: original } })
  const probe = menuProbe()
  const session = await startApp(xvfb.display, undefined, probe.env, { rootFolder: library.root })
  const app = {
    session,
    probe,
    library,
    file: join(library.root, 'work/notes/template.md'),
    async stop() {
      await session.stop()
      probe.remove()
      library.remove()
    },
  }
  try {
    const { browser } = session
    ;[app.pid] = await waitFor(() => appProcesses(session.home).length && appProcesses(session.home), 'the app')
    for (const name of ['work', 'Notes']) {
      const row = await browser.$(rowStartingWith(name))
      await row.waitForClickable()
      await row.click()
    }
    await browser.waitUntil(() => browser.execute(() => document.querySelector('textarea')?.value === 'first line'))
    if (edit) {
      await browser.execute(() => {
        const area = document.querySelector('textarea')
        area.focus()
        area.setSelectionRange(area.value.length, area.value.length)
      })
      for (const character of added) await browser.keys(character)
      await (await browser.$('[data-unsaved]')).waitForExist()
    }
  } catch (error) {
    await app.stop()
    throw error
  }
  return app
}

const running = (app) => appProcesses(app.session.home).includes(app.pid)
const ended = (app) => waitFor(() => !running(app), 'the app to end')
const textInEditor = (app) => app.session.browser.execute(() => document.querySelector('textarea')?.value)

async function answer(app, label) {
  const { browser } = app.session
  const button = await browser.$(`//div[@role="dialog"]//button[normalize-space(.)="${label}"]`)
  await button.waitForClickable()
  // An answer that ends the app ends the driver's session with it, so the click's own reply may not come back;
  // what the answer did is checked on the process and the file.
  await button.click().catch(() => {})
}

// Asked once the page has dealt with the answer (its dialog gone, or its failure shown). A quit on its way leaves no
// mark, so the test waits until one would have arrived: an exit the answer asked for was sent before the command
// sent from the page here, so the native side took it before answering that command, and the probe's report, a
// turn of the main loop later, then never comes (tests/e2e/probe_report.c).
const stillOpen = async (app) => {
  await invokeFromPage(app.session.browser, 'plugin:window|inner_size').catch(() => {})
  const reported = await app.probe.report().then(
    () => true,
    () => false,
  )
  assert.equal(reported && running(app), true, 'the app ended')
}

describe('quitting', () => {
  // Each way of asking is tried with unsaved edits below; with nothing unsaved the page answers at once.
  it('ends at once through Control+Q when nothing is unsaved', async () => {
    const app = await startWithTemplate({ edit: false })
    try {
      ways['Control+Q'](app)
      await ended(app)
      assert.equal(readFileSync(app.file, 'utf8'), original)
    } finally {
      await app.stop()
    }
  })

  it('asks on Control+Q with unsaved edits: Cancel keeps the app and the edits, Save writes them, then it ends', async () => {
    const app = await startWithTemplate({ edit: true })
    try {
      ways['Control+Q'](app)
      await answer(app, 'Cancel')
      await waitForGone(app.session.browser, '[role="dialog"]')
      await stillOpen(app)
      assert.equal(await textInEditor(app), `first line${added}`)
      assert.equal(readFileSync(app.file, 'utf8'), original)

      ways['Control+Q'](app)
      await answer(app, 'Save')
      await ended(app)
      assert.match(readFileSync(app.file, 'utf8'), new RegExp(`\\n\\nfirst line${added}\\n?$`))
    } finally {
      await app.stop()
    }
  })

  it('asks on the menu\'s Quit with unsaved edits: Discard ends it and leaves the file as it was', async () => {
    const app = await startWithTemplate({ edit: true })
    try {
      ways['the menu\'s Quit'](app)
      await answer(app, 'Discard')
      await ended(app)
      assert.equal(readFileSync(app.file, 'utf8'), original)
    } finally {
      await app.stop()
    }
  })

  it('stays open with the edits when the save asked for on closing fails', async () => {
    const app = await startWithTemplate({ edit: true })
    try {
      // The template's folder goes away behind the app's back, so the save cannot write.
      rmSync(join(app.library.root, 'work/notes'), { recursive: true })
      ways['the close button'](app)
      await answer(app, 'Save')
      await shownElement(app.session.browser, '[data-save-problem="failure"]')
      await stillOpen(app)
      assert.equal(await textInEditor(app), `first line${added}`)
      assert.equal(existsSync(join(app.library.root, 'work/notes')), false)

      ways['the close button'](app)
      await answer(app, 'Discard')
      await ended(app)
    } finally {
      await app.stop()
    }
  })

  it('ends when Control+Q comes again while the hung page has not taken the first one', async () => {
    const app = await startWithTemplate({ edit: true })
    try {
      // Busy for longer than the whole wait below, so only the native side can end the app. The script cannot
      // answer while it runs, so its answer is not waited for; on its way in, the page asks for a group, whose
      // folder on disk then shows that the page has sent its last word and takes nothing more.
      app.session.browser
        .execute(() => {
          window.__shell.invoke('create_group', { name: 'busy' })
          const end = Date.now() + 60000
          while (Date.now() < end);
        })
        .catch(() => {})
      await waitFor(() => existsSync(join(app.library.root, 'busy')), 'the page to go busy')
      ways['Control+Q'](app)
      // The keys reach the app in the order they were pressed: the second finds the first still unanswered.
      ways['Control+Q'](app)
      await ended(app)
    } finally {
      await app.stop()
    }
  })
})
