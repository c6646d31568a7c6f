// Focus and layout as a new user meets them with real keys and the real pointer: select lists answer the listbox
// keys, a choice that asks for a name puts the focus there, every Tab stop of a dialog shows, a button whose text
// changes moves nothing beside it, no tool tip outlives its click, and the smallest window shows every control whole.
import assert from 'node:assert/strict'
import { spawnSync } from 'node:child_process'
import { writeFileSync } from 'node:fs'
import { join } from 'node:path'
import { after, before, describe, it } from 'node:test'
import {
  app,
  appForTests,
  clickShown,
  focusAppWindow,
  realClick,
  resizeWindow,
  screenPoint,
  screenshotBothThemes,
  serveText,
  shownElement,
  textOf,
  TIMEOUT,
  waitFor,
  waitForGone,
  xdotoolOn,
} from './harness.mjs'
import { button, dialogButton, dialogTitled } from './selectors.mjs'
import { rowStartingWith } from './sidebar.mjs'

const LONG_WORD = 'https://example.org/'.concat('averyveryverylongunbrokenpath'.repeat(8))

const TEMPLATE = `---
name: "Blog Post"
inputs:
  topic:
    type: string
  tone:
    type: enum
    default: "warm"
    options: ["warm","dry","calm","bold"]
  audience:
    type: string
---
# Write about {{ topic }}

Keep a {{ tone }} tone for {{ audience }}. See ${LONG_WORD}
`

let browser
let server

before(async () => {
  server = await serveText(TEMPLATE)
})
after(() => server?.close())

const run = appForTests(
  { library: { writing: { 'blog-post': TEMPLATE }, notes: { memo: '---\nname: "Memo"\n---\n\nA memo' } } },
  () => {
    browser = run.browser
  },
)

const shown = (selector) => shownElement(browser, selector)
const click = (selector) => clickShown(browser, selector)
const pictures = (name) => screenshotBothThemes(browser, name, { settled: true, backToLight: true })

function realKeys(...keys) {
  focusAppWindow(run.xvfb.display)
  for (const key of keys) xdotoolOn(run.xvfb.display, 'key', '--clearmodifiers', key)
}

function realType(text) {
  focusAppWindow(run.xvfb.display)
  xdotoolOn(run.xvfb.display, 'type', '--delay', '50', text)
}

// What has the keyboard focus: its text or placeholder, and whether its focus ring is drawn.
const focus = () =>
  browser.execute(() => {
    const active = document.activeElement
    const style = active ? getComputedStyle(active) : null
    return {
      text: (active?.getAttribute('placeholder') ?? active?.textContent ?? '').trim(),
      role: active?.getAttribute('role') ?? active?.tagName.toLowerCase(),
      ring: style ? style.outlineStyle !== 'none' || style.boxShadow !== 'none' : false,
      visible: active ? active.getBoundingClientRect().width > 0 && style.visibility === 'visible' : false,
    }
  })

// `role` tells an option from the trigger that shows the same text.
async function waitForFocus(text, role) {
  let last
  await browser
    .waitUntil(async () => {
      last = await focus()
      return last.text === text && (role === undefined || last.role === role)
    })
    .catch(() => assert.fail(`the focus never reached ${text}; it is on ${JSON.stringify(last)}`))
  return last
}

async function openTemplate() {
  await click(rowStartingWith('writing'))
  await click(rowStartingWith('Blog Post'))
  await shown('.template-textarea textarea')
}

function openImport() {
  const link = `quillforge://import?url=${encodeURIComponent(server.url('/post.md'))}`
  const launch = spawnSync(app, [link], { env: run.session.env, timeout: TIMEOUT, encoding: 'utf8' })
  assert.equal(launch.status, 0, launch.stderr)
  return shown('#import-name')
}

// Shows an editor tab, leaving whatever the view held unsaved when it asks.
async function showTab(name) {
  await click(`//*[@role="tab"][normalize-space()="${name}"]`)
  await browser.waitUntil(() =>
    browser.execute(
      (name) => document.querySelector('[role="dialog"]') !== null || document.querySelector('[role="tab"][aria-selected="true"]').textContent.trim() === name,
      name,
    ),
  )
  const discard = await browser.$(dialogButton('Discard'))
  if (await discard.isExisting()) {
    await discard.click()
    await waitForGone(browser, '[role="dialog"]')
  }
}

const box = (selector) =>
  browser.execute((selector) => {
    const { left, top, width } = document.evaluate(selector, document, null, 9, null).singleNodeValue.getBoundingClientRect()
    return { left, top, width }
  }, selector)

describe('focus and layout', () => {
  it('chooses a group by the listbox keys and takes a new group\'s name typed at once', async () => {
    await openTemplate()
    await openImport()
    // The focus is on the template's name; Tab reaches the group list's trigger past the scrolling preview.
    await waitForFocus('Template name')
    const trigger = '[role="dialog"] button[aria-haspopup="listbox"]'
    await browser.execute((trigger) => document.querySelector(trigger).focus(), trigger)
    realKeys('Down')
    // The list opens on the chosen group, which is the first.
    await waitForFocus('notes', 'option')
    realKeys('Down')
    await waitForFocus('writing', 'option')
    realKeys('Home')
    await waitForFocus('notes', 'option')
    realKeys('End')
    await waitForFocus('Create new group', 'option')
    realKeys('Up', 'Escape')
    await waitForGone(browser, '[data-slot="select-content"]')
    await waitForFocus('notes', 'button')

    // Typing jumps to the group, Return chooses it and gives the focus back to the trigger.
    realKeys('Down')
    await waitForFocus('notes', 'option')
    realKeys('w', 'Return')
    await waitForGone(browser, '[data-slot="select-content"]')
    await waitForFocus('writing', 'button')

    realKeys('Down')
    await waitForFocus('writing', 'option')
    realKeys('End', 'Return')
    await waitForFocus('New group name')
    realType('Drafts')
    await browser.waitUntil(() =>
      browser.execute(() => document.querySelector('input[placeholder="New group name"]').value === 'Drafts'),
    )
    await pictures('focus-import-new-group')
    await click(dialogButton('Cancel'))
    await waitForGone(browser, '[role="dialog"]')
  })

  it('chooses an enum value in the variation form by the keys, without scrolling the form', async () => {
    await showTab('Variations')
    await click(button('New Variation'))
    const trigger = '[data-variation-view] button[aria-haspopup="listbox"]'
    await browser.execute((trigger) => document.querySelector(trigger).focus(), trigger)
    const scrolled = () => browser.execute((trigger) => document.querySelector(trigger).closest('[data-slot="scroll-area"]')?.scrollTop ?? 0, trigger)
    const before = await scrolled()
    realKeys('Down')
    await waitForFocus('warm', 'option')
    realKeys('Down', 'Down', 'space')
    await waitForGone(browser, '[data-slot="select-content"]')
    await browser.waitUntil(async () => (await textOf(browser, trigger)) === 'calm')
    assert.equal(await scrolled(), before)
    // The preview follows a frame or more later, from the markdown worker.
    await browser.waitUntil(async () => /Keep a calm tone/.test(await textOf(browser, '[data-variation-preview]')))
    realKeys('Down')
    await waitForFocus('calm', 'option')
    realKeys('Escape')
    await waitForGone(browser, '[data-slot="select-content"]')
    await waitForFocus('calm', 'button')
  })

  it('keeps Reset and Update where they are while Copy reads Copied!', async () => {
    const reset = button('Reset')
    const update = button('Save')
    const before = [await box(reset), await box(update)]
    await click(button('Copy'))
    await shown(button('Copied!'))
    assert.deepEqual([await box(reset), await box(update)], before)
    await pictures('focus-variation-copied')
    await shown(button('Copy'))
  })

  it('shows the ring on every Tab stop of the question about a file changed on disk', async () => {
    await showTab('Edit')
    await browser.waitUntil(() =>
      browser.execute(() => {
        const area = document.querySelector('.template-textarea textarea')
        area?.focus()
        area?.setSelectionRange(area.value.length, area.value.length)
        return document.activeElement === area && area !== null
      }),
    )
    realType('!')
    writeFileSync(join(run.library.root, 'writing', 'blog-post', 'template.md'), TEMPLATE.replace('Keep a', 'Hold a'))
    realKeys('ctrl+s')
    await shown(dialogTitled('File Changed on Disk'))
    const stops = [await waitForFocus('Cancel')]
    for (const _ of [1, 2, 3]) {
      const last = stops.at(-1).text
      realKeys('Tab')
      await browser.waitUntil(async () => (await focus()).text !== last).catch(() => {})
      stops.push(await focus())
    }
    assert.deepEqual(
      stops.map(({ text, ring, visible }) => `${text}:${ring && visible}`),
      ['Cancel:true', 'Load from Disk:true', 'Overwrite:true', 'Cancel:true'],
    )
    // The Save button's spinner turns while the question waits, so the pictures do not wait for animations to end.
    await screenshotBothThemes(browser, 'focus-conflict-tab', { backToLight: true })
    realKeys('Escape')
    await waitForGone(browser, '[data-save-problem]')
  })

  it('draws no tool tip over the Settings dialog that the gear opened', async () => {
    const display = run.xvfb.display
    // The tool tip is a small window of the app's own beside the main one.
    const windows = () => xdotoolOn(display, 'search', '--onlyvisible', '--class', 'quillforge').split('\n').filter(Boolean)
    const { x, y } = await screenPoint(browser, 'button[title="Settings"]')
    xdotoolOn(display, 'mousemove', '--sync', String(x - 4), String(y))
    xdotoolOn(display, 'mousemove', '--sync', String(x), String(y))
    await waitFor(() => windows().length === 2, 'the tool tip to show')
    xdotoolOn(display, 'click', '1')
    await shown(dialogTitled('Settings'))
    await new Promise((resolve) => setTimeout(resolve, 1500))
    assert.equal(windows().length, 1)
    realKeys('Escape')
    await waitForGone(browser, '[role="dialog"]')
  })
})

// Runs in the page: what shows a control cut or a scroll bar where none belongs.
function narrowFaults() {
  const faults = []
  const pane = (selector) => document.querySelector(selector)
  const panel = pane('#new-input-name')?.closest('.border-t, .border-l')
  if (panel && panel.getBoundingClientRect().width < 320) faults.push(`the input panel is ${panel.getBoundingClientRect().width} px wide`)
  for (const item of document.querySelectorAll('[data-input]')) {
    const rows = new Set([...item.querySelectorAll('[data-type]')].map((button) => Math.round(button.getBoundingClientRect().top)))
    if (rows.size !== 2) faults.push(`the type buttons of ${item.dataset.input} lie in ${rows.size} rows`)
  }
  const field = pane('#new-input-name')
  if (field) {
    const style = getComputedStyle(field)
    const context = document.createElement('canvas').getContext('2d')
    context.font = `${style.fontSize} ${style.fontFamily}`
    const room = field.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight)
    if (context.measureText(field.placeholder).width > room) faults.push(`"${field.placeholder}" is cut in ${room} px`)
  }
  for (const element of document.querySelectorAll('[data-slot="dialog-content"], [data-variation-view] [data-slot="scroll-area"], [data-preview]')) {
    if (element.scrollHeight > element.clientHeight + 1 && element.matches('[data-slot="dialog-content"]'))
      faults.push(`the dialog scrolls: ${element.scrollHeight} in ${element.clientHeight}`)
    const scroller = element.matches('[data-preview]') ? element.parentElement : element
    if (scroller.scrollWidth > scroller.clientWidth + 1) faults.push(`${scroller.dataset.slot ?? 'a pane'} scrolls sideways`)
  }
  return faults
}

const assertWhole = async (where) => assert.deepEqual(await browser.execute(narrowFaults), [], where)

describe('the smallest window and the opening one', () => {
  for (const [width, height] of [
    [800, 500],
    [1280, 720],
  ]) {
    it(`shows every control whole at ${width} x ${height}`, async () => {
      await resizeWindow(browser, run.xvfb.display, width, height)
      await showTab('Edit')
      await shown('#new-input-name')
      await assertWhole(`the editor at ${width} x ${height}`)
      await pictures(`layout-${width}x${height}-editor`)
      await browser.execute(() => document.querySelector('#new-input-name').scrollIntoView())
      await pictures(`layout-${width}x${height}-input-panel`)

      await showTab('Variations')
      await click(button('New Variation'))
      await shown('[data-variation-preview]')
      await assertWhole(`the variation at ${width} x ${height}`)
      await pictures(`layout-${width}x${height}-variation`)

      await openImport()
      await click('[role="dialog"] button[aria-haspopup="listbox"]')
      await click('//*[@role="option"][contains(., "Create new group")]')
      await shown('[role="dialog"] input[placeholder="New group name"]')
      await assertWhole(`the import dialog at ${width} x ${height}`)
      await pictures(`layout-${width}x${height}-import`)
      await click(dialogButton('Cancel'))
      await waitForGone(browser, '[role="dialog"]')
      await click(button('Back'))
    })
  }
})
