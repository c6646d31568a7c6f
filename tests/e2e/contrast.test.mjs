// Every visible text of the editor, a variation, the row menu and each dialog reaches its contrast level in both
// themes, measured from the real window's computed colours.
import assert from 'node:assert/strict'
import { after, describe, it } from 'node:test'
import { contrastFailures } from './contrast.mjs'
import { app, appForTests, clickShown, screenshot, serveText, setTheme, shownElement, waitForGone } from './harness.mjs'
import { button, dialogButton } from './selectors.mjs'
import { openRowMenu, rowSelector as row } from './sidebar.mjs'

const TEMPLATE = `---
name: "Blog Post"
inputs:
  retired:
    type: string
  topic:
    type: string
    description: "What the post is about"
  formal:
    type: boolean
---
# Write about {{ topic }}

Keep it short for {{ Audience }}: \`code\`, **bold**, [a link](https://example.com).

> A quoted line.

{% if formal %}
Dear reader,
{% else %}
Hey there!
{% endif %}`

const VARIATION = `---
name: "Spring newsletter"
description: "For the list"
createdAt: "2026-03-01T09:00:00.000Z"
sample:
  topic: "gardens"
  formal: false
---
`

let server
let browser

const run = appForTests(
  async () => {
    server = await serveText(TEMPLATE)
    const link = `quillforge://import?url=${encodeURIComponent(server.url('/post.md'))}`
    return {
      library: {
        writing: { 'blog-post': { 'template.md': TEMPLATE, 'spring-newsletter.md': VARIATION }, notes: '---\nname: "Notes"\n---\n' },
      },
      // Started with an import link, so that the import dialog is the first thing it shows.
      program: { binary: app, args: ['--automation', link] },
    }
  },
  () => {
    browser = run.browser
  },
)

after(() => server?.close())

const shown = (selector) => shownElement(browser, selector)
const click = (selector) => clickShown(browser, selector)

async function closeDialog(text) {
  await click(dialogButton(text))
  await waitForGone(browser, '[role="dialog"]')
}

// The texts under `root` below their level in either theme, with a picture of each theme.
async function assertReadable(name, root = 'body') {
  // A dialog fading in is not yet at its colours: measure once the page's transitions have ended.
  await browser.executeAsync((done) =>
    requestAnimationFrame(() =>
      requestAnimationFrame(() => Promise.all(document.getAnimations().map((a) => a.finished.catch(() => null))).then(() => done())),
    ),
  )
  const failures = []
  for (const theme of ['light', 'dark']) {
    await setTheme(browser, theme)
    const found = await contrastFailures(browser, root)
    if (found) failures.push(`${theme}:\n${found}`)
    await screenshot(browser, `contrast-${name}-${theme}`)
  }
  await setTheme(browser, 'light')
  assert.equal(failures.join('\n'), '', `${name} has text below its contrast level`)
}

async function openMenuOfRow(column, text) {
  await openRowMenu(browser, await shown(row(column, text)))
  return shown('[role="menu"]')
}

describe('contrast of every text in both themes', () => {
  it('the import dialog', async () => {
    await shown('#import-name')
    await assertReadable('import', '[role="dialog"]')
    await closeDialog('Cancel')
  })

  it('the editor with its toolbar, text, preview and input panel', async () => {
    await click(row('groups', 'writing'))
    await click(row('templates', 'Blog Post'))
    await shown('.template-textarea textarea')
    await shown('[data-unsaved]')
    await assertReadable('editor')
  })

  it('the row menu, at rest and under the pointer', async () => {
    await openMenuOfRow('templates', 'Notes')
    await assertReadable('row-menu', '[role="menu"]')
    await (await shown(`//*[@role="menu"]${button('Delete')}`)).moveTo()
    await assertReadable('row-menu-hover', '[role="menu"]')
    await browser.keys('Escape')
    await waitForGone(browser, '[role="menu"]')
  })

  it('the delete question, the unsaved-changes question and the new-item dialogs', async () => {
    await openMenuOfRow('templates', 'Notes')
    await click(`//*[@role="menu"]${button('Delete')}`)
    await assertReadable('delete', '[role="dialog"]')
    await closeDialog('Cancel')

    await click(row('templates', 'Notes'))
    await assertReadable('unsaved', '[role="dialog"]')
    await closeDialog('Cancel')

    await click('[aria-label="Create group"]')
    await assertReadable('new-group', '[role="dialog"]')
    await closeDialog('Cancel')
    await click(button('New Template'))
    await assertReadable('new-template', '[role="dialog"]')
    await closeDialog('Cancel')

    await click('button[title="Settings"]')
    await assertReadable('settings', '[role="dialog"]')
    await closeDialog('Close')
  })

  it('a variation: the list, the form with its preview and the save dialog', async () => {
    await click(`//*[@role="tab"][normalize-space()="Variations"]`)
    await click(dialogButton('Discard'))
    await shown('[data-variation-card]')
    await assertReadable('variation-list')
    await click('//*[@data-variation-card][.//h4[normalize-space()="Spring newsletter"]]')
    await shown('[data-variation-preview] .variant-placeholder')
    await shown('[data-variation-preview] .condition-block-excluded')
    await assertReadable('variation-form')
    await click(button('Update'))
    await assertReadable('save-variation', '[role="dialog"]')
    await closeDialog('Cancel')
  })

  it("the What's New dialog", async () => {
    await browser.execute(() => localStorage.setItem('quillforge:lastSeenVersion', '0.3.1'))
    await browser.refresh()
    await shown(dialogButton('Continue'))
    await assertReadable('whats-new', '[role="dialog"]')
  })
})
