import {
  BLOCK_ACTIVE_END,
  BLOCK_ACTIVE_START,
  BLOCK_EXCLUDED_END,
  BLOCK_EXCLUDED_START,
  BLOCK_LABEL_END,
  EMPTY_END,
  EMPTY_START,
  EXCLUDED_LINE_END,
  EXCLUDED_LINE_START,
  FILLED_END,
  FILLED_START,
} from '@/engine'
import { RecentCache } from '@/composables/markdownBlocks'

// A tag of sanitised HTML: its attribute values are double-quoted and hold no raw double quote.
const TAG = /<[^>"]*(?:"[^"]*"[^>"]*)*>/g

const isLineTerminator = (char: string) => char === '\n' || char === '\r' || char === '\u2028' || char === '\u2029'

/**
 * What `text.replace(/START(.*?)END/g, ...)` gives, with each label (the shortest text on one line between the two
 * markers) handed to `markup`. Found by index: the pattern scans to the line's end from every opening marker that
 * has no end on its line, quadratic on a line of many.
 */
export function replaceLabelled(text: string, start: string, end: string, markup: (label: string) => string): string {
  let out = ''
  let copied = 0
  let nextEnd = -2
  let lineEnd = -1
  for (let at = text.indexOf(start); at !== -1; ) {
    const label = at + start.length
    if (nextEnd !== -1 && nextEnd < label) nextEnd = text.indexOf(end, label)
    if (lineEnd < label) for (lineEnd = label; lineEnd < text.length && !isLineTerminator(text[lineEnd]); ) lineEnd++
    if (nextEnd === -1) break
    if (nextEnd <= lineEnd) {
      out += text.slice(copied, at) + markup(text.slice(label, nextEnd))
      copied = nextEnd + end.length
      at = text.indexOf(start, copied)
    } else {
      at = text.indexOf(start, at + 1)
    }
  }
  return out + text.slice(copied)
}

function blockOpening(start: string, kind: 'active' | 'excluded', sign: string) {
  return (html: string) =>
    replaceLabelled(
      html,
      start,
      BLOCK_LABEL_END,
      (label) =>
        `<div class="condition-block condition-block-${kind}"><div class="condition-block-label">` +
        `<span class="condition-icon">${sign}</span> ${label}</div><div class="condition-block-content">`,
    )
}

const SIMPLE: [string, string][] = [
  [EMPTY_START, '<span class="variant-placeholder">'],
  [EMPTY_END, '</span>'],
  [FILLED_START, '<span class="variant-filled">'],
  [FILLED_END, '</span>'],
  [EXCLUDED_LINE_START, '<span class="variant-excluded">'],
  [EXCLUDED_LINE_END, '</span>'],
]
const ACTIVE = blockOpening(BLOCK_ACTIVE_START, 'active', '\u2713')
const EXCLUDED = blockOpening(BLOCK_EXCLUDED_START, 'excluded', '\u2717')

/**
 * Turns the engine's markers in sanitised HTML into the preview's markup. A marker inside an attribute (a link
 * target holding a value) is first spelt with a character reference: the attribute means the same, but the
 * inserted quotes can no longer end it and let the rest of its text be read as live markup.
 */
export function markersToHtml(html: string): string {
  let out = html.replace(TAG, (tag) => (tag.includes('%%') ? tag.replaceAll('%%', '%&#37;') : tag))
  for (const [marker, markup] of SIMPLE) out = out.replaceAll(marker, markup)
  out = ACTIVE(out)
  out = out.replaceAll(BLOCK_ACTIVE_END, '</div></div>')
  out = EXCLUDED(out)
  return out.replaceAll(BLOCK_EXCLUDED_END, '</div></div>')
}

/**
 * markersToHtml for a preview rendered piece by piece: each piece is converted once and reused while it stays the
 * same. No marker or tag reaches across pieces, so the joined result is markersToHtml of the joined HTML.
 */
export function createMarkerConverter() {
  const cache = new RecentCache<string>()
  return (pieces: string[]): string => {
    cache.nextRound()
    return pieces.map((piece) => cache.get(piece, markersToHtml)).join('')
  }
}
