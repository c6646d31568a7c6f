// The editor, the variation view and the dialogs at the smallest window the app allows and at its opening size, with
// both sidebar columns dragged to their widest: nothing is cut off or overlaps, and the page never scrolls sideways.
import assert from 'node:assert/strict'
import { spawnSync } from 'node:child_process'
import { after, before, describe, it } from 'node:test'
import {
  app,
  appForTests,
  clickShown,
  resizeWindow,
  screenshotBothThemes,
  serveText,
  shownElement,
  TIMEOUT,
  waitForGone,
} from './harness.mjs'
import { button } from './selectors.mjs'

const TEMPLATE = `---
name: "Blog Post"
inputs:
  topic:
    type: string
    description: "What the post is about"
  tone:
    type: enum
    default: "warm"
    options: ["warm","dry"]
  retired:
    type: string
---
# Write about {{ topic }}

Keep a {{ tone }} tone for {{ audience }}.

{% if tone %}
A line for the tone.
{% else %}
A plain line.
{% endif %}`

const VARIATION = `---
name: "Spring newsletter"
description: "For the list"
createdAt: "2026-03-01T09:00:00.000Z"
sample:
  topic: "gardens"
  tone: "dry"
---
`

const SIZES = [
  [800, 500],
  [1280, 720],
]

let server
let browser

before(async () => {
  server = await serveText(TEMPLATE)
})

const run = appForTests(
  { library: { writing: { 'blog-post': { 'template.md': TEMPLATE, 'spring-newsletter.md': VARIATION } } } },
  async () => {
    browser = run.browser
    await click('//*[@data-column="groups"]//button[contains(normalize-space(.), "writing")]')
    await click('//*[@data-column="templates"]//button[contains(normalize-space(.), "Blog Post")]')
    await shown('.template-textarea textarea')
  },
)

after(() => server?.close())

const shown = (selector) => shownElement(browser, selector)
const click = (selector) => clickShown(browser, selector)

// Both resize handles dragged far to the right, as a user widening the sidebar would.
async function widenColumns() {
  for (const column of ['groups', 'templates']) {
    const x = await browser.execute(
      (column) => Math.round(document.querySelector(`[data-column="${column}"] .cursor-col-resize`).getBoundingClientRect().x) + 2,
      column,
    )
    const width = await browser.execute(() => window.innerWidth)
    await browser.action('pointer').move({ x, y: 200 }).down().move({ x: width - 2, y: 200, duration: 100 }).up().perform()
  }
}

// Runs in the page. Answers what is wrong with the layout: a page wider than the window, an element cut off by a
// box that hides overflow, a pane that scrolls sideways (code blocks may), and, for each of the `controls`
// selectors, a match that is not wholly inside the window, is covered by something else, overlaps another control
// or has its text cut short.
function layoutFaults(controls) {
  const faults = []
  const name = (element) =>
    `${element.tagName.toLowerCase()}${[...element.classList].slice(0, 3).map((c) => `.${c}`).join('')} ` +
    `"${(element.textContent.trim() || element.getAttribute('title') || element.getAttribute('aria-label') || '').slice(0, 30)}"`
  const view = { width: window.innerWidth, height: window.innerHeight }
  if (document.documentElement.scrollWidth > view.width) faults.push(`the page is ${document.documentElement.scrollWidth} px wide`)

  for (const element of document.body.querySelectorAll('*')) {
    // An icon's own parts are drawn inside its box.
    if (element.ownerSVGElement) continue
    const box = element.getBoundingClientRect()
    if (box.width === 0 || box.height === 0 || getComputedStyle(element).visibility !== 'visible') continue
    const overflow = getComputedStyle(element).overflowX
    if ((overflow === 'auto' || overflow === 'scroll') && element.scrollWidth > element.clientWidth + 1 && !element.closest('pre'))
      faults.push(`${name(element)} scrolls sideways`)
    for (let clip = element.parentElement; clip && clip !== document.body; clip = clip.parentElement) {
      if (!['hidden', 'clip'].includes(getComputedStyle(clip).overflowX)) continue
      const edge = clip.getBoundingClientRect()
      if (box.right > edge.right + 1 || box.left < edge.left - 1) faults.push(`${name(element)} is cut off by ${name(clip)}`)
      break
    }
  }

  // A control lower down a pane that scrolls, or in a pane that its own pane scrolls to, is reached by scrolling;
  // sideways it must always be inside.
  const scrollers = (element) => {
    const bands = []
    for (let node = element.parentElement; node; node = node.parentElement)
      if (['auto', 'scroll'].includes(getComputedStyle(node).overflowY)) bands.push(node.getBoundingClientRect())
    return bands
  }
  const boxes = []
  for (const selector of controls) {
    const matches = [...document.querySelectorAll(selector)]
    if (matches.length === 0) faults.push(`nothing matches ${selector}`)
    for (const element of matches) {
      const box = element.getBoundingClientRect()
      const bands = scrollers(element)
      if (box.left < 0 || box.right > view.width + 0.5) faults.push(`${name(element)} is not inside the window: ${box.left}..${box.right}`)
      const outside = (band) => box.top < band.top - 0.5 || box.bottom > band.bottom + 0.5
      if ([...bands, { top: 0, bottom: view.height }].some(outside)) {
        if (bands.length === 0) faults.push(`${name(element)} is not inside the window: ${box.top}..${box.bottom}`)
        continue
      }
      const top = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2)
      // A disabled button lets the pointer through to what holds it.
      const through = getComputedStyle(element).pointerEvents === 'none' && top?.contains(element)
      if (!element.contains(top) && !through) faults.push(`${name(element)} is covered by ${top && name(top)}`)
      if (element.scrollWidth > element.clientWidth + 1) faults.push(`${name(element)} has its text cut short`)
      for (const [other, otherBox] of boxes) {
        const across = Math.min(box.right, otherBox.right) - Math.max(box.left, otherBox.left)
        const down = Math.min(box.bottom, otherBox.bottom) - Math.max(box.top, otherBox.top)
        if (across > 1 && down > 1 && !element.contains(other) && !other.contains(element))
          faults.push(`${name(element)} overlaps ${name(other)}`)
      }
      boxes.push([element, box])
    }
  }
  return faults
}

const TOOLBAR = 'div:has(> div > [data-action="save"]) button'
const EDITOR_CONTROLS = [
  '[role="tab"]',
  TOOLBAR,
  '#new-input-name',
  '[aria-label="Add input"]',
  '[data-input] code',
  '[data-input] button',
  '[data-input] input',
]
const VARIATION_CONTROLS = [
  '[data-variation-view] h2',
  '[data-variation-view] > div:first-child button',
  '[data-variation-view] input',
  '[data-variation-view] h3',
]
const DIALOG_CONTROLS = ['[role="dialog"] :is(h2, button, input, textarea)']

// The import dialog at its tallest: a link handed over by a second launch, with a new group to be named.
async function openImportWithNewGroup() {
  const link = `quillforge://import?url=${encodeURIComponent(server.url('/post.md'))}`
  const launch = spawnSync(app, [link], { env: run.session.env, timeout: TIMEOUT, encoding: 'utf8' })
  assert.equal(launch.status, 0, launch.stderr)
  await click('[role="dialog"] button[aria-haspopup="listbox"]')
  await click('//*[@role="option"][contains(., "Create new group")]')
  await shown('[role="dialog"] input[placeholder="New group name"]')
}

async function assertLaidOut(controls, where) {
  const faults = await browser.execute(layoutFaults, controls)
  assert.deepEqual(faults, [], `${where}:\n${faults.join('\n')}`)
}

const widthOf = (selector) => browser.execute((selector) => document.querySelector(selector).getBoundingClientRect().width, selector)

const pictures = (name) => screenshotBothThemes(browser, name, { backToLight: true })

describe('every window size from the smallest up', () => {
  for (const [width, height] of SIZES) {
    it(`lays out the editor at ${width} x ${height} with both columns at their widest`, async () => {
      await resizeWindow(browser, run.xvfb.display, width, height)
      await widenColumns()
      await pictures(`window-${width}x${height}-editor`)
      await assertLaidOut(EDITOR_CONTROLS, `the editor at ${width} x ${height}`)
      const textWidth = await widthOf('.template-textarea textarea')
      assert.ok(textWidth >= 240, `the text area is ${textWidth} px wide`)
      // The input panel narrows but stays usable beside it.
      assert.ok((await widthOf('#new-input-name')) >= 80)
    })
  }

  it('lays out a variation at both sizes', async () => {
    await click(`//*[@role="tab"][normalize-space()="Variations"]`)
    // The template's undefined placeholder was defined on opening, so the editor asks first.
    await click(`//*[@role="dialog"]${button('Discard')}`)
    await click('//*[@data-variation-card][.//h4[normalize-space()="Spring newsletter"]]')
    await shown('[data-variation-preview]')
    for (const [width, height] of SIZES) {
      await resizeWindow(browser, run.xvfb.display, width, height)
      await pictures(`window-${width}x${height}-variation`)
      await assertLaidOut(VARIATION_CONTROLS, `the variation at ${width} x ${height}`)
      assert.ok((await widthOf('[data-variation-preview]')) >= 240)
    }
  })

  it('keeps each dialog inside the smallest window', async () => {
    await resizeWindow(browser, run.xvfb.display, 800, 500)
    const dialogs = [
      ['save-variation', () => click(button('Update')), 'Cancel'],
      ['settings', () => click('button[title="Settings"]'), 'Close'],
      ['new-template', () => click(button('New Template')), 'Cancel'],
      ['import', openImportWithNewGroup, 'Cancel'],
    ]
    for (const [name, open, close] of dialogs) {
      await open()
      await shown('[role="dialog"]')
      await pictures(`window-800x500-${name}`)
      await assertLaidOut(DIALOG_CONTROLS, `the ${name} dialog at 800 x 500`)
      await click(`//*[@role="dialog"]${button(close)}`)
      await waitForGone(browser, '[role="dialog"]')
    }
  })
})
