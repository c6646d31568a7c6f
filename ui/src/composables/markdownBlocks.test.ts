import { describe, expect, it } from 'vitest'
import { BLOCK_ACTIVE_END, BLOCK_ACTIVE_START, BLOCK_LABEL_END, EMPTY_END, EMPTY_START, markExcludedLines } from '@/engine'
import { Marked } from 'marked'
import { splitMarkdownBlocks } from './markdownBlocks'
import { highlightHtml, sanitizeHtml } from './previewHtml'

// The worker's renderer and the page's sanitiser, on the whole text or on each piece.
const stock = new Marked({ gfm: true, breaks: true })
const renderWhole = (text: string) => sanitizeHtml(stock.parse(text, { async: false }))
const renderPieces = (text: string) => splitMarkdownBlocks(text).map(renderWhole)

// Pieces that behave differently next to blank lines: every one of them is tried before and after every other.
const SNIPPETS = [
  'A plain paragraph with {{ name }} and {% if flag %}.',
  'Two lines\nof one paragraph  \nwith a hard break\\\nand more',
  '*emphasis that\nruns over lines* and **strong\ntext**',
  '**bold at the start** of a line',
  '*not a list*',
  '- tight\n- list',
  '- item\n\n- loose item',
  '- item\n\n  continued in the item\n\n- next',
  '- outer\n  - inner\n\n    inner paragraph',
  '1. first\n2. second',
  '3) other\n\n10) numbers',
  '+ plus\n+ list',
  '* star\n* list',
  '-not a list',
  '```\ncode\n\n\nstill code\n```',
  '```js\nlet a = 1\n\n```',
  '~~~\ntilde\n\n~~~~',
  '````\nlong fence\n```\n\nstill inside\n````',
  '```\nnever closed\n\nto the end',
  '``` not `a fence`',
  '> quote\nlazy line\n\n> another quote',
  '> quote with\n>\n> a blank quoted line',
  '# Heading\n## Second',
  'Setext one\n===',
  'Setext two\n---',
  '===',
  '---',
  '***',
  '___',
  '| a | b |\n|---|---|\n| 1 | {{ x }} |',
  '    indented code\n\n    after a blank',
  '\tcode behind a tab',
  '  two spaces in',
  'www.example.com and https://example.com/x',
  '[a link](https://example.com "title") and `code {{ y }}`',
  '~~struck~~ text',
  'Trailing spaces   ',
  '\\- escaped marker',
  '%%BLOCK_ACTIVE_START%%Flag%%BLOCK_LABEL_END%%Inside the block',
  '%%BLOCK_ACTIVE_END%%',
  '%%EXCLUDED_LINE_START%%struck line%%EXCLUDED_LINE_END%%',
  '%%FILLED_START%%value%%FILLED_END%% and %%EMPTY_START%%[Name]%%EMPTY_END%%',
  '{% else %}\n{% endif %}',
  'text <span class="variant-filled">raw</span> html',
  '<div>\n\nblock html\n\n</div>',
  '<!-- a comment\n\nover blank lines -->',
  '[ref]: https://example.com\n\nuses [ref]',
  'uses [later] reference',
  '[later]: https://example.com/later',
  'a\r\nwindows line',
  '- list\n  ```\n  fenced in item\n\n  ```',
]
const SEPARATORS = ['\n', '\n\n', '\n\n\n', '\n \n', '\n\t\n', '\n\n\n\n']

/** A small deterministic generator, so that a failing text can be found again. */
function random(seed: number) {
  return () => {
    seed = (seed + 0x6d2b79f5) | 0
    let t = Math.imul(seed ^ (seed >>> 15), 1 | seed)
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296
  }
}

function corpus(count: number, seed: number): string[] {
  const next = random(seed)
  const pick = <T>(list: T[]) => list[Math.floor(next() * list.length)]
  const texts: string[] = []
  for (let index = 0; index < count; index++) {
    const length = 2 + Math.floor(next() * 5)
    let text = next() < 0.2 ? pick(SEPARATORS) : ''
    for (let part = 0; part < length; part++) text += pick(SNIPPETS) + (part < length - 1 || next() < 0.3 ? pick(SEPARATORS) : '')
    texts.push(text)
  }
  // Every pair, both ways round, across a blank line.
  for (const first of SNIPPETS.slice(0, 3)) for (const second of SNIPPETS) texts.push(`${first}\n\n${second}`)
  return texts
}

// Hundreds of whole renders: under a full parallel test run on a loaded machine they outlast the default limit.
describe('rendering piece by piece', { timeout: 300_000 }, () => {
  it('gives exactly the HTML of the whole text, plain and highlighted', () => {
    const failures: string[] = []
    for (const text of corpus(150, 7)) {
      const pieces = renderPieces(text)
      if (pieces.join('') !== renderWhole(text)) failures.push(text)
      else if (pieces.map(highlightHtml).join('') !== highlightHtml(renderWhole(text))) failures.push(text)
    }
    expect(failures).toEqual([])
  }, 60_000)

  it('still gives the HTML of the whole text after each of a run of edits', () => {
    const next = random(11)
    let text = corpus(1, 3)[0]
    for (let edit = 0; edit < 100; edit++) {
      const at = Math.floor(next() * (text.length + 1))
      const inserted = ['x', '\n', '\n\n', '- ', '```\n', '    ', '#', '*', '{{ a }}'][Math.floor(next() * 9)]
      text = next() < 0.3 && text.length > 0 ? text.slice(0, at) + text.slice(at + 1) : text.slice(0, at) + inserted + text.slice(at)
      // The renderer's HTML alone: what the splitting promises, without the sanitiser's cost on every edit.
      expect(splitMarkdownBlocks(text).map((piece) => stock.parse(piece, { async: false })).join('')).toBe(stock.parse(text, { async: false }))
    }
  }, 60_000)

  it('cuts a long template of paragraphs and condition blocks into many pieces', () => {
    const paragraph = (index: number) => `Some prose about {{ field_${index} }}, **bold** and *italic*.\nA second line.`
    const block = `${BLOCK_ACTIVE_START}Flag${BLOCK_LABEL_END}${paragraph(1)}${BLOCK_ACTIVE_END}`
    const excluded = markExcludedLines(`${paragraph(2)}\n\n- a\n- b`)
    const text = [paragraph(0), block, excluded, `${EMPTY_START}[Name]${EMPTY_END}`, '## Heading', paragraph(3)].join('\n\n')
    expect(splitMarkdownBlocks(text)).toHaveLength(7)
    expect(splitMarkdownBlocks(text).join('')).toBe(text)
  })

  it.each([
    ['a fence over a blank line', '```\na\n\nb\n```\n\nc', ['```\na\n\nb\n```\n\n', 'c']],
    ['a loose list', '- a\n\n- b\n\nc', ['- a\n\n- b\n\n', 'c']],
    ['an indented continuation', 'p\n\n    code\n\n  more\n\nq', ['p\n\n    code\n\n  more\n\n', 'q']],
    ['raw HTML', 'a\n\n<b>x</b>\n\nc', ['a\n\n<b>x</b>\n\nc']],
    ['a reference definition', 'a\n\n[x]: /y', ['a\n\n[x]: /y']],
  ])('keeps together %s', (_name, text, pieces) => {
    expect(splitMarkdownBlocks(text)).toEqual(pieces)
  })
})
