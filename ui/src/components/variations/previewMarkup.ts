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

const escapeForPattern = (text: string) => text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')

function blockOpening(start: string, kind: 'active' | 'excluded', sign: string) {
  return {
    pattern: new RegExp(`${escapeForPattern(start)}(.*?)${escapeForPattern(BLOCK_LABEL_END)}`, 'g'),
    markup: (label: string) =>
      `<div class="condition-block condition-block-${kind}"><div class="condition-block-label">` +
      `<span class="condition-icon">${sign}</span> ${label}</div><div class="condition-block-content">`,
  }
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
  out = out.replace(ACTIVE.pattern, (_match, label: string) => ACTIVE.markup(label))
  out = out.replaceAll(BLOCK_ACTIVE_END, '</div></div>')
  out = out.replace(EXCLUDED.pattern, (_match, label: string) => EXCLUDED.markup(label))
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
