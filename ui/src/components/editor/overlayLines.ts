import type { Directive } from 'vue'
import { afterNextPaint, SLICE_MS } from '@/lib/afterPaint'
import { isSpace } from '@/engine/openingTags'
import { changedSpan } from '@/lib/textChange'

const PLACEHOLDER = /\{\{\s*[\w_]+\s*\}\}/g

/**
 * The text cut after each line break, except one inside a placeholder (its white space may hold line breaks), so
 * that each piece can be highlighted on its own. The overlay lays each piece out as its own block: a keystroke then
 * lays out one block again instead of the whole text. A forced break ends a line either way, so the blocks wrap into
 * the same lines as one block would.
 */
export function overlayPieces(text: string): string[] {
  const spanning: [number, number][] = []
  for (const match of text.matchAll(PLACEHOLDER)) {
    if (match[0].includes('\n')) spanning.push([match.index, match.index + match[0].length])
  }
  const pieces: string[] = []
  let start = 0
  let next = 0
  for (let lineBreak = text.indexOf('\n'); lineBreak !== -1; lineBreak = text.indexOf('\n', lineBreak + 1)) {
    while (next < spanning.length && spanning[next][1] <= lineBreak) next++
    if (next < spanning.length && spanning[next][0] < lineBreak) continue
    pieces.push(text.slice(start, lineBreak + 1))
    start = lineBreak + 1
  }
  pieces.push(text.slice(start))
  return pieces
}

/** A piece escaped with its placeholders marked; the last piece, empty after a last line break, gets a space for height. */
export function overlayPieceHtml(piece: string): string {
  const html = piece
    .replace(/&/g, '&amp;')
    .replace(/</g, '&lt;')
    .replace(/>/g, '&gt;')
    .replace(PLACEHOLDER, '<span class="placeholder-highlight">$&</span>')
  return html || ' '
}

const blockHtml = (piece: string) => `<div>${overlayPieceHtml(piece)}</div>`

// The overlay holds its blocks in chunks of about this many, each a plain block of its own: the engine lays out and
// paints a block's children one after another, and among the tens of thousands of lines of a megabyte in one block,
// every change, even a letter typed, cost them all.
const CHUNK_BLOCKS = 64

/**
 * What an overlay shows: the text, and for each piece its length and its block. No piece is kept as a string: a
 * piece cut from a text keeps that whole text alive, and a long session of keystrokes would keep one text for each.
 */
interface Shown {
  text: string
  lengths: number[]
  blocks: Element[]
}

const shownOverlays = new WeakMap<Element, Shown>()

// One parse for many pieces: each piece's HTML is exactly one block.
function parseBlocks(pieces: string[]): DocumentFragment {
  const parsed = document.createElement('template')
  parsed.innerHTML = pieces.map(blockHtml).join('')
  return parsed.content
}

// The pieces' blocks in chunks, in one parse.
function parseChunks(pieces: string[]): DocumentFragment {
  let html = ''
  for (let start = 0; start < pieces.length; start += CHUNK_BLOCKS) {
    html += `<div>${pieces.slice(start, start + CHUNK_BLOCKS).map(blockHtml).join('')}</div>`
  }
  const parsed = document.createElement('template')
  parsed.innerHTML = html
  return parsed.content
}

const blocksOf = (chunks: ParentNode) => [...chunks.children].flatMap((chunk) => [...chunk.children])

// Blocks go into the chunk of the block they go before, or the last chunk, while it stays within twice its size;
// past that (a paste, or many lines typed in one place) they come in chunks of their own, between the halves of the
// chunk they land in. Answers the blocks added.
function insertBlocks(element: Element, pieces: string[], before: Element | null): Element[] {
  const chunk = before?.parentElement ?? element.lastElementChild
  if (chunk && chunk.childElementCount + pieces.length <= 2 * CHUNK_BLOCKS) {
    const parsed = parseBlocks(pieces)
    const added = [...parsed.children]
    chunk.insertBefore(parsed, before)
    return added
  }
  const parsed = parseChunks(pieces)
  const added = blocksOf(parsed)
  let next = before && chunk
  if (before?.previousElementSibling) {
    const tail = document.createElement('div')
    for (let block: Element | null = before; block; ) {
      const following: Element | null = block.nextElementSibling
      tail.append(block)
      block = following
    }
    chunk!.after(tail)
    next = tail
  }
  element.insertBefore(parsed, next)
  return added
}

// A chunk goes with its last block.
function removeBlock(block: Element) {
  const chunk = block.parentElement!
  block.remove()
  if (!chunk.firstElementChild) chunk.remove()
}

// In place; a long list is not spread into one call, which would overflow the engine's limit on arguments.
function replaceRange<T>(list: T[], start: number, count: number, items: T[]) {
  if (items.length <= 4096) return void list.splice(start, count, ...items)
  list.splice(start, count)
  const tail = list.splice(start)
  for (const item of items) list.push(item)
  for (const item of tail) list.push(item)
}

const NEWLINE = 10

// Whether the line break at `index` may lie inside a placeholder: its white space touches a "{{" before or a "}}"
// after. Answers the first and last index of that white space, so that a search for a safe cut can skip all of it.
function whiteSpaceAround(text: string, index: number) {
  let first = index
  while (first > 0 && isSpace(text.charCodeAt(first - 1))) first--
  let last = index
  while (last + 1 < text.length && isSpace(text.charCodeAt(last + 1))) last++
  const inPlaceholder = text.startsWith('{{', first - 2) || text.startsWith('}}', last + 1)
  return { first, last, inPlaceholder }
}

/**
 * An edit within one line that neither had nor gets a placeholder, and that no placeholder can reach across into,
 * changes the block's text where it changed: the engine then lays out that line again from the edit on, as it does
 * in the text area, rather than building and laying out a new block, which on a long line doubled a keystroke's
 * cost. `line` is the line's new text, from `from` in `text`; answers whether it could.
 */
function editLineInPlace(block: Element, text: string, from: number, line: string, oldLength: number, last: boolean, at: number, removed: number) {
  const node = block.firstChild
  if (block.childNodes.length !== 1 || !(node instanceof Text) || node.data.length !== oldLength) return false
  // Still one whole line: its only line break at its end, or none when it is the last.
  const lineBreak = line.indexOf('\n')
  if (line.length === 0 || (last ? lineBreak !== -1 : lineBreak !== line.length - 1)) return false
  // Without marks of its own, the line could only join a placeholder that reaches across both its line breaks.
  if (line.includes('{{') || line.includes('}}')) return false
  if (from > 0 && whiteSpaceAround(text, from - 1).inPlaceholder) return false
  node.replaceData(at, removed, line.slice(at, at + removed + line.length - oldLength))
  return true
}

/**
 * Gives the overlay one block per piece of the text (see overlayPieces), in chunks. Only the pieces around what
 * changed since the last text are cut and built again: the changed lines, widened to line breaks that no placeholder
 * can reach across, so a keystroke costs the line it touched however long the text is.
 */
export function patchOverlay(element: Element, text: string) {
  const shown = shownOverlays.get(element)
  if (!shown) {
    const pieces = overlayPieces(text)
    const parsed = parseChunks(pieces)
    const blocks = blocksOf(parsed)
    element.replaceChildren(parsed)
    shownOverlays.set(element, { text, lengths: pieces.map((piece) => piece.length), blocks })
    return
  }
  if (shown.text === text) return
  const { lengths, blocks } = shown
  const change = changedSpan(shown.text, text)
  const growth = text.length - shown.text.length
  // The blocks from the one holding the change's start to the one holding its last removed character.
  let first = 0
  let from = 0
  while (first < lengths.length - 1 && from + lengths[first] <= change.start) from += lengths[first++]
  let last = first
  let to = from + lengths[first]
  while (last < lengths.length - 1 && to < change.end) to += lengths[++last]
  const line = text.slice(from, to + growth)
  const isLast = last === lengths.length - 1
  if (first === last && editLineInPlace(blocks[first], text, from, line, lengths[first], isLast, change.start - from, change.end - change.start)) {
    lengths[first] += growth
    shown.text = text
    return
  }
  // Widened until each end is a line break outside any placeholder; the start always follows a line break, as it
  // did in the last text.
  while (first > 0) {
    const around = whiteSpaceAround(text, from - 1)
    if (!around.inPlaceholder) break
    while (first > 0 && from > around.first) from -= lengths[--first]
  }
  while (to + growth < text.length) {
    const end = to + growth
    // The region must reach past here, and past a placeholder's white space around this line break.
    let past = end
    if (text.charCodeAt(end - 1) === NEWLINE) {
      const around = whiteSpaceAround(text, end - 1)
      if (!around.inPlaceholder) break
      past = around.last + 1
    }
    do to += lengths[++last]
    while (to + growth <= past && last < lengths.length - 1)
  }
  const pieces = overlayPieces(text.slice(from, to + growth))
  // Cut before a line break, the region's last piece is the empty one after it; reaching the end, the region takes
  // in the empty last block, if any.
  if (to + growth < text.length) pieces.pop()
  else last = lengths.length - 1
  const before = blocks[last + 1] ?? null
  for (const block of blocks.slice(first, last + 1)) removeBlock(block)
  replaceRange(blocks, first, last - first + 1, insertBlocks(element, pieces, before))
  replaceRange(lengths, first, last - first + 1, pieces.map((piece) => piece.length))
  shown.text = text
}

/**
 * Builds the overlay for a text afresh, a slice at a time with a painted frame between slices, so that even the
 * longest text never holds the page; `done` is called once every piece is in, after which patchOverlay keeps it.
 * Answers a function that stops the building.
 */
export function buildOverlay(element: Element, text: string, done: () => void): () => void {
  element.replaceChildren()
  shownOverlays.delete(element)
  const pieces = overlayPieces(text)
  const blocks: Element[] = []
  let stop = () => {}
  const slice = () => {
    const until = performance.now() + SLICE_MS
    // A chunk between looks at the clock.
    do {
      const parsed = parseChunks(pieces.slice(blocks.length, blocks.length + CHUNK_BLOCKS))
      blocks.push(...blocksOf(parsed))
      element.append(parsed)
      // Laid out here, so that the slice's time counts the layout of what it added, not only its parsing.
      void element.getBoundingClientRect()
    } while (blocks.length < pieces.length && performance.now() < until)
    if (blocks.length < pieces.length) {
      stop = afterNextPaint(slice)
      return
    }
    shownOverlays.set(element, { text, lengths: pieces.map((piece) => piece.length), blocks })
    done()
  }
  slice()
  return () => stop()
}

/** `v-overlay-text="text"`: the overlay's blocks for the text (see patchOverlay); null leaves the overlay empty. */
export const vOverlayText: Directive<Element, string | null> = {
  mounted: (element, { value }) => {
    if (value !== null) patchOverlay(element, value)
  },
  updated: (element, { value, oldValue }) => {
    if (value !== null && value !== oldValue) patchOverlay(element, value)
  },
}
