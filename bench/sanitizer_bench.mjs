// The preview's sanitiser (DOMPurify with the page's settings) in the real window's engine, on markup of growing size:
// flat prose, nested elements it removes (keeping their text), nested elements it keeps, and random markup. Each figure
// is set beside flat prose of the same size sanitised in the same run, so a shape whose cost grows faster than its
// size shows as a growing ratio; the size at which every shape stays within the preview's budget per task is the
// limit the preview sanitises a piece up to.
//
// node bench/sanitizer_bench.mjs BUILD-DIR
import { join, resolve } from 'node:path'
import { makeLibrary, startApp, startXvfb } from '../tests/e2e/harness.mjs'
import { pageBundle } from './pageBundle.mjs'

const build = resolve(process.argv[2] ?? 'build/release')
const ui = resolve(import.meta.dirname, '../ui')
const times = Number(process.env.QF_BENCH_ROUNDS ?? 3)

function seeded(seed) {
  let state = seed
  return () => ((state = (state * 1103515245 + 12345) % 2147483648) / 2147483648)
}

const fill = (unit, size) => unit.repeat(Math.ceil(size / unit.length)).slice(0, size)
const nested = (open, close, size) => {
  const depth = Math.floor((size - 1) / (open.length + close.length))
  return `${open.repeat(depth)}x${close.repeat(depth)}`
}
function randomMarkup(size) {
  const next = seeded(7)
  const parts = ['<div>', '</div>', '<p>', '</p>', '<em>', '</em>', '<table><tr><td>', '</td></tr></table>', '<a href="https://a.example/">', '</a>']
    .concat(['<span class="x variant-filled">', '</span>', '<img src=x onerror=alert(1)>', '<svg><g>', '</g></svg>', 'text ', '&amp; ', '<br>'])
  let html = ''
  while (html.length < size) html += parts[Math.floor(next() * parts.length)]
  return html
}

const SHAPES = {
  'nested <div> (removed)': (size) => nested('<div>', '</div>', size),
  'nested <del> (removed)': (size) => nested('<del>', '</del>', size),
  'nested <blockquote> (kept)': (size) => nested('<blockquote>', '</blockquote>', size),
  'random markup': randomMarkup,
}
const SIZES = [16, 64, 256, 1024].map((kb) => kb * 1024)

const xvfb = await startXvfb()
const library = makeLibrary({ bench: { one: '---\nname: "One"\n---\n\nx' } })
const session = await startApp(xvfb.display, { binary: join(build, 'quillforge'), args: ['--automation'] }, {}, { rootFolder: library.root })
try {
  const { browser } = session
  await browser.waitUntil(() => browser.execute(() => document.body.classList.contains('ready')))
  await browser.execute(await pageBundle(ui, 'sanitizerCost.ts'))
  await browser.setTimeout({ script: 30 * 60 * 1000 })
  const cost = (html) => browser.execute((html, times) => window.qfSanitizerCost(html, times), html, times)
  console.log(`Sanitiser in the window, median ms of ${times} (ratio to flat prose of the same size)`)
  console.log(`  ${'size'.padEnd(28)}${SIZES.map((size) => `${size / 1024} KB`.padStart(22)).join('')}`)
  const flat = []
  for (const size of SIZES) flat.push(await cost(`<p>${fill('Words of prose, <em>some</em> <strong>marked</strong>. ', size - 7)}</p>`))
  console.log(`  ${'flat prose'.padEnd(28)}${flat.map((ms) => `${ms.toFixed(1)}`.padStart(22)).join('')}`)
  for (const [name, shape] of Object.entries(SHAPES)) {
    const cells = []
    for (const [index, size] of SIZES.entries()) {
      const ms = await cost(shape(size))
      cells.push(`${ms.toFixed(1)} (${(ms / flat[index]).toFixed(1)}x)`.padStart(22))
    }
    console.log(`  ${name.padEnd(28)}${cells.join('')}`)
  }
} finally {
  await session.stop()
  xvfb.stop()
}
