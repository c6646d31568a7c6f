import createDOMPurify from 'dompurify'
import { openingTags } from '@/engine/openingTags'

const ALLOWED_TAGS = ['p', 'br', 'strong', 'em', 'code', 'pre', 'blockquote', 'ul', 'ol', 'li', 'a']
  .concat(['h1', 'h2', 'h3', 'h4', 'h5', 'h6', 'span', 'mark'])
const ALLOWED_ATTR = ['href', 'class']

// The classes the page's own previews style, and the only ones markup may carry (on a span or mark): any other
// class is one of the page's utilities, which would let a template restyle or cover the whole window.
const PREVIEW_CLASSES = new Set([
  'variant-placeholder',
  'variant-filled',
  'variant-excluded',
  'placeholder-in-preview',
  'conditional-tag',
  'if-tag',
  'else-tag',
  'endif-tag',
])

export const RENDER_ERROR_HTML = '<p class="text-destructive">Error rendering markdown</p>'

// A private instance, so that the class hook applies to this sanitiser only.
const purify = createDOMPurify(window)
purify.addHook('uponSanitizeAttribute', (node, data) => {
  if (data.attrName !== 'class') return
  const kept = node.nodeName === 'SPAN' || node.nodeName === 'MARK'
    ? data.attrValue.split(' ').filter((name) => PREVIEW_CLASSES.has(name))
    : []
  if (kept.length > 0) data.attrValue = kept.join(' ')
  else data.keepAttr = false
})

// data-* attributes are off too: the page's styles select on some of them.
export const sanitizeHtml = (html: string) => purify.sanitize(html, { ALLOWED_TAGS, ALLOWED_ATTR, ALLOW_DATA_ATTR: false })

const ESCAPES: Record<string, string> = { '&': '&amp;', '<': '&lt;', '>': '&gt;' }

/** A piece that could not be rendered in time, shown as the text it is. */
export const unrenderedHtml = (text: string) =>
  `<p class="preview-unrendered">${text.replace(/[&<>]/g, (char) => ESCAPES[char])}</p>\n`

const marking = (pattern: RegExp, replacement: string) => (text: string) => text.replace(pattern, replacement)

// Opening tags are found by index: their pattern backtracks cubically on a long run of blanks (see openingTags).
function markOpeningTags(text: string): string {
  let out = ''
  let last = 0
  for (const tag of openingTags(text)) {
    out += `${text.slice(last, tag.index)}<mark class="conditional-tag if-tag">${text.slice(tag.index, tag.end)}</mark>`
    last = tag.end
  }
  return out + text.slice(last)
}

const HIGHLIGHTS: ((text: string) => string)[] = [
  marking(/(\{\{\s*[\w_]+\s*\}\})/g, '<mark class="placeholder-in-preview">$1</mark>'),
  markOpeningTags,
  marking(/(\{%\s*else\s*%\})/g, '<mark class="conditional-tag else-tag">$1</mark>'),
  marking(/(\{%\s*endif\s*%\})/g, '<mark class="conditional-tag endif-tag">$1</mark>'),
]

// A tag of serialised HTML: attribute values are always double-quoted, with any quote inside written as &quot;.
const TAG = /(<[^>"]*(?:"[^"]*"[^>"]*)*>)/

/**
 * Marks placeholders and condition tags in sanitised HTML. Only the text between tags is touched: a placeholder in a
 * link's address would otherwise get markup inserted into the attribute and break out of its quotes.
 */
export function highlightHtml(html: string): string {
  const pieces = html.split(TAG)
  for (let index = 0; index < pieces.length; index += 2) {
    if (!pieces[index].includes('{')) continue
    pieces[index] = HIGHLIGHTS.reduce((text, highlight) => highlight(text), pieces[index])
  }
  return pieces.join('')
}
