// Dialogs reached as a user reaches them, with the real pointer and real keys: each Tab stop is a control of the
// dialog that is drawn and shows its focus ring, and no tool tip of what opened the dialog stays over its backdrop.
import assert from 'node:assert/strict'
import { writeFileSync } from 'node:fs'
import { join } from 'node:path'
import { describe, it } from 'node:test'
import { appForTests, focusAppWindow, realClick, screenPoint, screenshot, setTheme, shownElement, waitForGone, xdotoolOn } from './harness.mjs'
import { rowStartingWith as sidebarRow } from './sidebar.mjs'

const MAIL = '---\nname: "Mail"\n---\n\nDear team'

let browser

const run = appForTests({ library: { work: { mail: MAIL } }, probe: true }, () => {
  browser = run.browser
})

const xdotool = (...args) => xdotoolOn(run.xvfb.display, ...args)
const afterFrames = () => browser.executeAsync((done) => requestAnimationFrame(() => requestAnimationFrame(() => done())))

// The focused element as drawn: its text, whether it lies in the open dialog, has a box inside the window, is seen
// through no transparent or hidden ancestor, is on top at its centre, and shows a ring (an outline or a spread
// shadow in a colour that is not transparent).
const focusedStop = () =>
  browser.execute(() => {
    const active = document.activeElement
    const box = active.getBoundingClientRect()
    let opacity = 1
    for (let node = active; node; node = node.parentElement) opacity *= Number(getComputedStyle(node).opacity)
    const style = getComputedStyle(active)
    const opaque = (colour) => !/^rgba\(.*, 0\)$/.test(colour) && colour !== 'transparent'
    const outline = style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) > 0 && opaque(style.outlineColor)
    const shadows = style.boxShadow.match(/rgba?\([^)]*\)[^,]*/g) ?? []
    const shadow = shadows.some((one) => opaque(one.match(/rgba?\([^)]*\)/)[0]) && !/ 0px$/.test(one.trim()))
    const top = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2)
    return {
      text: active.textContent.trim() || active.getAttribute('aria-label') || active.tagName,
      inDialog: active.closest('[role="dialog"]') !== null,
      boxed: box.width > 0 && box.height > 0 && box.left >= 0 && box.top >= 0 && box.right <= innerWidth && box.bottom <= innerHeight,
      opaque: opacity > 0.99 && style.visibility === 'visible',
      onTop: active.contains(top),
      ring: outline || shadow,
    }
  })

// Tabs with real keys until the focus is back on the first stop, and answers the stops in order. Each key is
// counted by the page before the next one goes, so a key that moves the focus nowhere visible still counts.
async function tabStops(limit = 8) {
  await browser.execute(() => {
    if (window.__tabs === undefined) window.addEventListener('keyup', (event) => event.key === 'Tab' && window.__tabs++, true)
    window.__tabs = 0
  })
  const stops = [await focusedStop()]
  for (let count = 1; count <= limit; count++) {
    focusAppWindow(run.xvfb.display)
    xdotool('key', 'Tab')
    await browser.waitUntil(() => browser.execute((count) => window.__tabs >= count, count))
    await afterFrames()
    const stop = await focusedStop()
    if (stop.text === stops[0].text) return stops
    stops.push(stop)
  }
  throw new Error(`the focus never came back to ${stops[0].text}: ${JSON.stringify(stops)}`)
}

const seenWell = (stop) => ({ ...stop, inDialog: true, boxed: true, opaque: true, onTop: true, ring: true })

// Waits until the dialog's entrance has ended: its stops are measured as drawn at rest.
async function dialogShown(selector) {
  await shownElement(browser, selector)
  await browser.waitUntil(() =>
    browser.execute(() => [...document.querySelectorAll('[data-slot="dialog"]')].every((layer) => layer.getAnimations({ subtree: true }).length === 0)),
  )
}

async function closeDialog() {
  focusAppWindow(run.xvfb.display)
  xdotool('key', 'Escape')
  await waitForGone(browser, '[role="dialog"]')
}

// An edit typed into the template's text, then the file changed by another program.
async function conflictingEdit(version) {
  await browser.execute(() => {
    const area = document.querySelector('textarea')
    area.focus()
    area.setSelectionRange(area.value.length, area.value.length)
  })
  focusAppWindow(run.xvfb.display)
  xdotool('type', 'x')
  await browser.waitUntil(() => browser.execute(() => document.querySelector('[data-unsaved]') !== null))
  writeFileSync(join(run.library.root, 'work', 'mail', 'template.md'), `${MAIL} ${version}`)
}

const CONFLICT = { selector: '[data-save-problem="conflict"]', stops: ['Cancel', 'Load from Disk', 'Overwrite'] }

describe('dialogs opened by the pointer and the keys', () => {
  it('gives every Tab stop of a dialog a drawn place and a ring', async () => {
    await (await shownElement(browser, sidebarRow('work'))).click()
    await (await shownElement(browser, sidebarRow('Mail'))).click()
    await browser.waitUntil(() => browser.execute(() => document.querySelector('textarea') !== null))

    const cases = [
      ...['light', 'dark'].map((theme) => ({
        name: 'save conflict by Ctrl+S',
        theme,
        ...CONFLICT,
        open: () => xdotool('key', '--clearmodifiers', 'ctrl+s'),
        picture: `save-conflict-tabbed-${theme}`,
      })),
      { name: 'save conflict by the Save button', theme: 'light', ...CONFLICT, open: () => realClick(browser, run.xvfb.display, '[data-action="save"]') },
      {
        name: 'settings by the gear',
        theme: 'light',
        selector: '[role="dialog"] [data-root-folder]',
        stops: ['Change Folder', 'Close'],
        open: () => realClick(browser, run.xvfb.display, 'button[title="Settings"]'),
      },
      {
        name: 'new group by its button',
        theme: 'dark',
        selector: '[role="dialog"] input',
        stops: ['INPUT', 'Cancel'],
        open: () => realClick(browser, run.xvfb.display, 'button[title="New Group"]'),
      },
    ]
    for (const [index, { name, theme, selector, stops, open, picture }] of cases.entries()) {
      await setTheme(browser, theme)
      if (selector === CONFLICT.selector) await conflictingEdit(index)
      await open()
      await dialogShown(selector)
      const seen = await tabStops()
      assert.deepEqual(seen, stops.map((text) => seenWell({ text })), `${name}, ${theme}`)
      // Back on the first stop, now reached by Tab.
      if (picture) await screenshot(browser, picture)
      await closeDialog()
    }
    await setTheme(browser, 'light')
  })

  it('leaves no tool tip of the button that opened a dialog over its backdrop', async () => {
    // GTK shows a tool tip once the pointer has rested for half a second; watched for three times that.
    const noTooltipFor = async (ms, target, how) => {
      const until = Date.now() + ms
      while (Date.now() < until) assert.deepEqual((await run.probe.report()).tooltips, [], `${target}, ${how}`)
    }
    for (const target of ['button[title="Settings"]', 'button[title="New Group"]']) {
      const title = await browser.execute((target) => document.querySelector(target).title, target)
      // The pointer comes from the page's middle, and either rests on the button until its tool tip shows, or clicks as it
      // arrives and then rests: WebKit may hand over the tool tip only after the press.
      for (const how of ['after its tool tip showed', 'as it arrived']) {
        const away = await screenPoint(browser, 'main')
        xdotool('mousemove', '--sync', String(away.x), String(away.y))
        await afterFrames()
        const { x, y } = await screenPoint(browser, target)
        if (how === 'as it arrived') xdotool('mousemove', '--sync', String(x), String(y), 'click', '1')
        else {
          xdotool('mousemove', '--sync', String(x), String(y))
          await run.probe.until((report) => report.tooltips.includes(title), `the tool tip "${title}"`)
          xdotool('click', '1')
        }
        await dialogShown('[role="dialog"]')
        await afterFrames()
        await noTooltipFor(1_500, target, how)
        await closeDialog()
      }
    }
  })
})
