// Text contrast as a reader meets it, measured from the page's computed colours (WCAG 2): each visible text against
// what is painted behind it, semi-transparent layers composited. Shared by the end-to-end tests.

// Runs inside the page, so it carries everything it needs. Answers one entry per visible text under `rootSelector`.
function measureInPage(rootSelector) {
  const canvas = document.createElement('canvas')
  canvas.width = canvas.height = 1
  const context = canvas.getContext('2d', { willReadFrequently: true })

  // Any CSS colour (rgb, oklab, color-mix results …) as 0..1 channels, read back through a canvas pixel.
  function parse(css) {
    context.clearRect(0, 0, 1, 1)
    context.fillStyle = '#000000'
    context.fillStyle = css
    context.fillRect(0, 0, 1, 1)
    const [r, g, b, a] = context.getImageData(0, 0, 1, 1).data
    return { r: r / 255, g: g / 255, b: b / 255, a: a / 255 }
  }
  const over = (top, bottom) => ({
    r: top.r * top.a + bottom.r * (1 - top.a),
    g: top.g * top.a + bottom.g * (1 - top.a),
    b: top.b * top.a + bottom.b * (1 - top.a),
    a: 1,
  })
  const luminance = ({ r, g, b }) => {
    const linear = (c) => (c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4)
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b)
  }

  // Opacity multiplies down the tree: the product from the element up to the root.
  function opacityOf(element) {
    let opacity = 1
    for (let node = element; node; node = node.parentElement) opacity *= Number(getComputedStyle(node).opacity)
    return opacity
  }

  // What is painted behind `element`: the backgrounds of it and its ancestors, composited from the root down over
  // the window's own colour.
  function backgroundOf(element) {
    const layers = []
    for (let node = element; node; node = node.parentElement) {
      const colour = parse(getComputedStyle(node).backgroundColor)
      if (colour.a > 0) layers.push({ colour, opacity: opacityOf(node) })
    }
    let result = parse(getComputedStyle(document.documentElement).backgroundColor)
    if (result.a < 1) result = over(result, { r: 1, g: 1, b: 1, a: 1 })
    for (const { colour, opacity } of layers.reverse()) result = over({ ...colour, a: colour.a * opacity }, result)
    return result
  }

  // The part of `rect` that the scrolling and clipping ancestors of `element` and the window let through.
  function visibleArea(element, rect) {
    let { left, top, right, bottom } = rect
    for (let node = element.parentElement; node; node = node.parentElement) {
      const style = getComputedStyle(node)
      if (style.overflowX === 'visible' && style.overflowY === 'visible') continue
      const clip = node.getBoundingClientRect()
      left = Math.max(left, clip.left)
      top = Math.max(top, clip.top)
      right = Math.min(right, clip.right)
      bottom = Math.min(bottom, clip.bottom)
    }
    left = Math.max(left, 0)
    top = Math.max(top, 0)
    right = Math.min(right, window.innerWidth)
    bottom = Math.min(bottom, window.innerHeight)
    return Math.max(0, right - left) * Math.max(0, bottom - top)
  }

  // Disabled controls and the struck-out text of an excluded branch are meant to recede.
  const exempt = (element) => element.closest(':disabled, [aria-disabled="true"], [data-disabled], .variant-excluded') !== null

  function describe(element) {
    const id = element.id ? `#${element.id}` : ''
    const classes = [...element.classList].slice(0, 4).map((name) => `.${name}`).join('')
    return `${element.tagName.toLowerCase()}${id}${classes}`
  }

  function measure(element, text, rect) {
    if (exempt(element)) return null
    const style = getComputedStyle(element)
    if (style.visibility !== 'visible' || visibleArea(element, rect) === 0) return null
    const colour = parse(style.color)
    const alpha = colour.a * opacityOf(element)
    // Transparent text shows nothing of its own (the template text area lets its overlay show through).
    if (alpha === 0) return null
    const background = backgroundOf(element)
    const foreground = over({ ...colour, a: alpha }, background)
    const [light, dark] = [luminance(foreground), luminance(background)].sort((a, b) => b - a)
    const size = parseFloat(style.fontSize)
    const large = size >= 24 || (size >= 18.66 && Number(style.fontWeight) >= 700)
    return {
      text: text.trim().slice(0, 40),
      element: describe(element),
      ratio: Math.round(((light + 0.05) / (dark + 0.05)) * 100) / 100,
      required: large ? 3 : 4.5,
    }
  }

  const root = document.querySelector(rootSelector)
  if (!root) throw new Error(`nothing matches ${rootSelector}`)
  const found = []
  const walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT)
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    if (node.textContent.trim() === '' || !node.parentElement) continue
    const range = document.createRange()
    range.selectNodeContents(node)
    const rect = range.getBoundingClientRect()
    if (rect.width === 0 || rect.height === 0) continue
    const entry = measure(node.parentElement, node.textContent, rect)
    if (entry) found.push(entry)
  }
  // The values typed into fields are text too.
  for (const field of root.querySelectorAll('input:not([type="checkbox"]):not([type="radio"]), textarea')) {
    if (field.value.trim() === '') continue
    const entry = measure(field, field.value, field.getBoundingClientRect())
    if (entry) found.push(entry)
  }
  return found
}

// Every visible text under `rootSelector` (the whole page by default) with its contrast ratio and the level it needs.
export function textContrasts(browser, rootSelector = 'body') {
  return browser.execute(measureInPage, rootSelector)
}

// The texts under `rootSelector` that fall short of their level, as readable lines ("" when none).
export async function contrastFailures(browser, rootSelector = 'body') {
  const entries = await textContrasts(browser, rootSelector)
  return entries
    .filter((entry) => entry.ratio < entry.required)
    .map((entry) => `${entry.element} "${entry.text}" ${entry.ratio}:1 (needs ${entry.required}:1)`)
    .join('\n')
}
