import type { Directive } from 'vue'
import { afterNextPaint, SLICE_MS } from '@/lib/afterPaint'
import { appendBlocks, clearBlocks, patchBlocks } from '@/lib/patchHtml'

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

/** Gives the overlay one block per piece of the text; only the blocks of changed pieces are built again. */
export function patchOverlay(element: Element, text: string) {
  patchBlocks(element, overlayPieces(text), blockHtml)
}

// How many pieces a slice adds between looks at the clock.
const PIECES_PER_LOOK = 256

/**
 * Builds the overlay for a text afresh, a slice at a time with a painted frame between slices, so that even the
 * longest text never holds the page; `done` is called once every piece is in, after which patchOverlay keeps it.
 * Answers a function that stops the building.
 */
export function buildOverlay(element: Element, text: string, done: () => void): () => void {
  clearBlocks(element)
  const pieces = overlayPieces(text)
  let next = 0
  let stop = () => {}
  const slice = () => {
    const until = performance.now() + SLICE_MS
    do {
      appendBlocks(element, pieces.slice(next, next + PIECES_PER_LOOK), blockHtml)
      next += PIECES_PER_LOOK
    } while (next < pieces.length && performance.now() < until)
    if (next < pieces.length) stop = afterNextPaint(slice)
    else done()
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
