// Importing a template from a quillforge://import link, in the real window, from a real HTTP server on 127.0.0.1.
import assert from 'node:assert/strict'
import { spawnSync } from 'node:child_process'
import { existsSync, readFileSync, readdirSync } from 'node:fs'
import http from 'node:http'
import { join } from 'node:path'
import { after, before, describe, it } from 'node:test'
import {
  app,
  chooseFolderInPicker,
  makeLibrary,
  menuProbe,
  screenshot,
  screenshotBothThemes,
  setTheme,
  startApp,
  textOf,
  TIMEOUT,
  waitForGone,
  waitForText,
  xvfbForTests,
} from './harness.mjs'
import { selectOption } from './selectors.mjs'

const REVIEW = `---
name: "Code Review"
inputs:
  language:
    type: string
    default: "TypeScript"
---
Review this {{ language }} code.

<b>kept as text</b>
`
const LIMIT = 1048576

const xvfb = xvfbForTests()
let server
let base
const requests = {}

const link = (path) => `quillforge://import?url=${encodeURIComponent(`${base}${path}`)}`

before(async () => {
  server = http.createServer((request, response) => {
    requests[request.url] = (requests[request.url] ?? 0) + 1
    if (request.url === '/review.md') response.end(REVIEW)
    else if (request.url === '/huge.md') response.end('x'.repeat(LIMIT + 1))
    else {
      response.statusCode = 404
      response.end('gone')
    }
  })
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve))
  base = `http://127.0.0.1:${server.address().port}`
})

after(() => server?.close())

// A later start of the program with a link, as the desktop would do it; it hands the link over and ends.
function launchAgain(env, ...args) {
  const result = spawnSync(app, args, { env, timeout: TIMEOUT, encoding: 'utf8' })
  assert.equal(result.status, 0, result.stderr)
}

const dialog = (browser) => browser.$('[role="dialog"]')

async function waitForPreview(browser) {
  await browser.$('#import-name').waitForDisplayed()
  return dialog(browser)
}

describe('import into the running app', () => {
  let session
  let library

  before(async () => {
    library = makeLibrary({ work: { intro: '---\nname: "Intro"\n---\nHello' } })
    session = await startApp(xvfb.display, undefined, {}, { rootFolder: library.root })
    await waitForText(session.browser, 'aside', 'work')
  })

  after(async () => {
    await session?.stop()
    library?.remove()
  })

  it('shows the template of a second launch\'s link and stores it in a new group', async () => {
    const { browser, env } = session
    launchAgain(env, link('/review.md'))
    await waitForPreview(browser)
    assert.equal(await browser.$('#import-name').getValue(), 'Code Review')
    assert.equal(await textOf(browser, '[data-import-preview]'), 'Review this {{ language }} code.\n\n<b>kept as text</b>')
    assert.equal(await dialog(browser).$('[data-import-preview] b').isExisting(), false)
    assert.equal(await textOf(browser, '[role="dialog"] button[aria-haspopup="listbox"]'), 'work')

    await screenshotBothThemes(browser, 'import-preview')

    await dialog(browser).$('button[aria-haspopup="listbox"]').click()
    await browser.$(selectOption('Create new group')).click()
    assert.equal(await textOf(browser, '[role="dialog"] button[aria-haspopup="listbox"]'), 'Create new group')
    await dialog(browser).$('input[placeholder="New group name"]').setValue('Imported')
    await dialog(browser).$('button=Import').click()

    await waitForGone(browser, '[role="dialog"]')
    const file = join(library.root, 'imported/code-review/template.md')
    assert.ok(existsSync(file), `no ${file}`)
    assert.match(readFileSync(file, 'utf8'), /name: "Code Review"[\s\S]*Review this \{\{ language \}\} code\./)
    // Listed, selected, and open in the editor.
    await waitForText(browser, '[data-column="templates"]', 'Code Review')
    await browser.waitUntil(async () => (await textOf(browser, 'main nav')).replace(/\s+/g, ' ') === 'imported / Code Review')
    await browser.waitUntil(() =>
      browser.execute(() => document.querySelector('main textarea')?.value.startsWith('Review this {{ language }} code.')),
    )
  })

  it('shows the back end\'s text for a 404 and an oversized file, and fetches again on Try Again', async () => {
    const { browser, env } = session
    for (const [path, text] of [
      ['/missing.md', 'Failed to fetch template: 404 Not Found'],
      ['/huge.md', 'Template file exceeds 1MB size limit'],
    ]) {
      launchAgain(env, link(path))
      await waitForText(browser, '[data-import-error]', text)
      if (path === '/missing.md') {
        await setTheme(browser, 'dark')
        await screenshot(browser, 'import-error-dark')
      }
      const before = requests[path]
      await dialog(browser).$('button=Try Again').click()
      await browser.waitUntil(async () => requests[path] === before + 1)
      await waitForText(browser, '[data-import-error]', text)
    }
    await browser.keys('Escape')
    await waitForGone(browser, '[role="dialog"]')
    assert.deepEqual(readdirSync(library.root).sort(), ['imported', 'work'])
  })
})

describe('a link given to the first launch without a library folder', () => {
  let session
  let probe
  let library

  before(async () => {
    library = makeLibrary({ drafts: {} })
    probe = menuProbe()
    session = await startApp(xvfb.display, { binary: app, args: ['--automation', link('/review.md')] }, probe.env)
  })

  after(async () => {
    await session?.stop()
    probe?.remove()
    library?.remove()
  })

  it('opens the import dialog once the folder is chosen', async () => {
    const { browser } = session
    const select = browser.$('button=Select Folder')
    await select.waitForDisplayed()
    assert.equal(await dialog(browser).isExisting(), false)
    await select.click()
    await chooseFolderInPicker({ xvfb, probe, session }, library.root)
    const panel = await waitForPreview(browser)
    assert.equal(await browser.$('#import-name').getValue(), 'Code Review')
    assert.equal(await textOf(browser, '[role="dialog"] button[aria-haspopup="listbox"]'), 'drafts')
  })
})
