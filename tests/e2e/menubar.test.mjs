// The native menu bar and its open menu on the dark window, as X draws them: the web view's screenshots leave the
// native menus out, so these pictures are taken of the screen and their contrast is measured from the pixels.
import assert from 'node:assert/strict'
import { execFileSync, spawnSync } from 'node:child_process'
import { after, before, describe, it } from 'node:test'
import { appForTests, invokeFromPage, screenshotFile, TIMEOUT } from './harness.mjs'

// WCAG's AA levels: text, and lines that only separate (non-text).
const TEXT_CONTRAST = 4.5
const LINE_CONTRAST = 3

let session
let probe
let x

// Writes build/screenshots/NAME.png of a part of the screen and answers its pixels.
function captureScreen(name, { left, top, width, height }) {
  const file = screenshotFile(name)
  execFileSync('import', ['-window', 'root', '-crop', `${width}x${height}+${left}+${top}`, '+repage', file], x)
  const rgb = execFileSync('stream', ['-map', 'rgb', '-storage-type', 'char', file, '-'], { ...x, maxBuffer: 64 << 20 })
  return { width, height, rgb }
}

function crop(image, { left, top, width, height }) {
  const rgb = Buffer.alloc(width * height * 3)
  for (let y = 0; y < height; y++) {
    const from = ((top + y) * image.width + left) * 3
    image.rgb.copy(rgb, y * width * 3, from, from + width * 3)
  }
  return { width, height, rgb }
}

const pixel = (image, px, py) => image.rgb.readUIntBE((py * image.width + px) * 3, 3)
const hex = (color) => `#${color.toString(16).padStart(6, '0')}`

function luminance(color) {
  const channel = (shift) => {
    const value = ((color >> shift) & 0xff) / 255
    return value <= 0.03928 ? value / 12.92 : ((value + 0.055) / 1.055) ** 2.4
  }
  return 0.2126 * channel(16) + 0.7152 * channel(8) + 0.0722 * channel(0)
}

function contrast(a, b) {
  const [dark, light] = [luminance(a), luminance(b)].sort((p, q) => p - q)
  return (light + 0.05) / (dark + 0.05)
}

function colorsOf(image) {
  const colors = []
  for (let i = 0; i < image.rgb.length; i += 3) colors.push(image.rgb.readUIntBE(i, 3))
  return colors
}

// The colour of a row drawn in one colour only, else undefined.
function rowColor(image, y) {
  const color = pixel(image, 0, y)
  for (let px = 1; px < image.width; px++) if (pixel(image, px, y) !== color) return undefined
  return color
}

function mostCommon(colors) {
  const counts = new Map()
  for (const color of colors) counts.set(color, (counts.get(color) ?? 0) + 1)
  return [...counts].reduce((best, entry) => (entry[1] > best[1] ? entry : best))[0]
}

function* runs(length, marked) {
  for (let start = 0; start < length; ) {
    if (!marked(start)) {
      start++
      continue
    }
    let end = start
    while (end < length && marked(end)) end++
    yield [start, end]
    start = end
  }
}

// Every piece of text in the image (each label, accelerator and title) with the contrast of its most common colour
// against the colour behind it. Rows of one colour part the image into lines of text, each on its own background
// (a hovered item's is its highlight); columns of only that background part a line into pieces, and gaps narrower
// than a few spaces join letters and words back into one label.
function textContrasts(image) {
  const found = []
  for (const [top, bottom] of runs(image.height, (y) => rowColor(image, y) === undefined)) {
    // Underlines and borders are no text.
    if (bottom - top < 4) continue
    const band = crop(image, { left: 0, top, width: image.width, height: bottom - top })
    const background = mostCommon(colorsOf(band))
    const columnHasInk = (px) => {
      for (let y = 0; y < band.height; y++) if (pixel(band, px, y) !== background) return true
      return false
    }
    const pieces = []
    for (const [left, right] of runs(band.width, columnHasInk)) {
      const last = pieces.at(-1)
      if (last && left - last[1] < 8) last[1] = right
      else pieces.push([left, right])
    }
    for (const [left, right] of pieces) {
      const piece = crop(band, { left, top: 0, width: right - left, height: band.height })
      const text = mostCommon(colorsOf(piece).filter((color) => color !== background))
      const ratio = contrast(text, background)
      found.push({ at: `${left},${top}`, text: hex(text), background: hex(background), ratio })
    }
  }
  return found
}

// Lines of one or two rows of their own colour across the image (a menu's separators), with their contrast to the
// colour above and below them.
function lineContrasts(image) {
  const found = []
  for (let y = 1; y + 1 < image.height; y++) {
    const color = rowColor(image, y)
    const above = rowColor(image, y - 1)
    if (color === undefined || above === undefined || color === above) continue
    const end = rowColor(image, y + 1) === color ? y + 2 : y + 1
    if (end < image.height && rowColor(image, end) === above)
      found.push({ at: y, line: hex(color), background: hex(above), ratio: contrast(color, above) })
  }
  return found
}

// Reports the lowest contrast found, then fails on any below `minimum`.
function assertLegible(t, found, minimum, what) {
  assert.ok(found.length > 0, `no ${what} found`)
  const shown = (items) => items.map((f) => ({ ...f, ratio: Number(f.ratio.toFixed(2)) }))
  t.diagnostic(`${what}: lowest contrast ${Math.min(...found.map((f) => f.ratio)).toFixed(2)}:1`)
  const faint = found.filter(({ ratio }) => ratio < minimum)
  assert.deepEqual(shown(faint), [], `${what} below ${minimum}:1 among ${JSON.stringify(shown(found))}`)
}

// The geometry of an X window, from xdotool.
function windowGeometry(id) {
  const out = execFileSync('xdotool', ['getwindowgeometry', '--shell', id], { ...x, encoding: 'utf8' })
  const value = (key) => Number(out.match(new RegExp(`^${key}=(-?\\d+)$`, 'm'))[1])
  return { left: value('X'), top: value('Y'), width: value('WIDTH'), height: value('HEIGHT') }
}

// The app's visible windows other than the main one: an open menu is a window of its own.
function popupWindows(main) {
  const listed = spawnSync('xdotool', ['search', '--onlyvisible', '--class', 'quillforge'], { ...x, encoding: 'utf8' })
  return listed.stdout
    .split('\n')
    .filter(Boolean)
    .map(windowGeometry)
    .filter((g) => g.width !== main.width || g.height !== main.height)
}

async function until(condition, what) {
  const deadline = Date.now() + TIMEOUT
  for (;;) {
    const value = condition()
    if (value) return value
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`)
    await new Promise((resolve) => setTimeout(resolve, 200))
  }
}

// Registered before the app's hooks so that it runs before the app stops: after hooks run in the order given.
after(() => {
  if (x) spawnSync('xdotool', ['key', 'Escape'], x)
})

const run = appForTests({ probe: true }, async () => {
  ;({ session, probe } = run)
  x = { env: { ...process.env, DISPLAY: run.xvfb.display } }
  await session.browser.waitUntil(() =>
    session.browser.execute(() => document.querySelector('#app')?.hasAttribute('data-v-app')),
  )
})

describe('the menu bar on the dark window', () => {
  let main
  let bar

  before(async () => {
    const { browser } = session
    const { ok: origin } = await invokeFromPage(browser, 'plugin:window|inner_position')
    const { ok: size } = await invokeFromPage(browser, 'plugin:window|inner_size')
    // The bar sits above the web view inside the window's client area.
    const pageHeight = await browser.execute(() => window.innerHeight)
    main = { left: origin.x, top: origin.y, width: size.width, height: size.height }
    bar = { left: 0, top: 0, width: size.width, height: size.height - pageHeight }
  })

  // The dark look is GTK's alone: the page's "system" theme still follows this light desktop.
  it('leaves the page the desktop\'s light colour scheme', async () => {
    const { browser } = session
    assert.equal(await browser.execute(() => window.matchMedia('(prefers-color-scheme: dark)').matches), false)
    assert.deepEqual(await invokeFromPage(browser, 'plugin:window|theme'), { ok: 'light' })
  })

  it('draws its titles legibly', (t) => {
    const shot = captureScreen('menubar-dark', { ...main, height: bar.height })
    const titles = textContrasts(shot)
    assert.equal(titles.length, 5, JSON.stringify(titles))
    assertLegible(t, titles, TEXT_CONTRAST, 'menu bar titles')
  })

  it('opens its first menu with legible items, accelerators, highlight and separators', async (t) => {
    probe.choose('Quillforge')
    // A menu's window shows before its items are drawn: measured once two pictures in a row are the same.
    let previous
    const { shot, inside } = await until(() => {
      const [menu] = popupWindows(main)
      if (!menu) return undefined
      const area = { ...main, height: menu.top + menu.height - main.top + 8 }
      const taken = captureScreen('menu-open-dark', area)
      const settled = previous?.rgb.equals(taken.rgb)
      previous = taken
      // Inside the menu's border.
      const inner = { left: menu.left - main.left + 2, top: menu.top - main.top + 2 }
      return settled && { shot: taken, inside: { ...inner, width: menu.width - 4, height: menu.height - 4 } }
    }, 'the first menu to open')
    // The first item is highlighted, as after opening the menu from the keyboard.
    const items = textContrasts(crop(shot, inside))
    assert.equal(items.length, 4, JSON.stringify(items))
    assertLegible(t, items, TEXT_CONTRAST, 'menu items')
    assertLegible(t, lineContrasts(crop(shot, inside)), LINE_CONTRAST, 'menu separators')
    // The open menu's title is drawn in its highlighted state.
    assertLegible(t, textContrasts(crop(shot, bar)), TEXT_CONTRAST, 'menu bar titles with a menu open')
  })
})
