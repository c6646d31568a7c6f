/**
 * Splitting a markdown text into pieces that render independently, so that an edit re-renders only the piece it
 * touched. A cut is made only at blank lines where the parser starts afresh: outside a fenced code block, and before a
 * line that can neither continue an indented block nor add an item to a list above it. Texts with constructs that
 * reach across blank lines (link reference definitions, raw HTML, carriage returns, indented fences) are not cut at
 * all.
 */

// A fence inside a list item can end with the item rather than at a closing line; such texts are not cut either.
// Tried where a line starts (sticky), so no line is cut out for it.
const INDENTED_FENCE = /[ \t]+(?:`{3}|~{3})/y
// The page's renderer's own fence rules: a backtick fence's info text holds no backtick, and a closing line repeats
// the opening run, may add more fence characters, and ends with spaces only.
const FENCE_OPEN = /^(`{3,}(?=[^`]*$)|~{3,})/
const LIST_MARKER = /^(?:[-+*]|\d{1,9}[.)])(?:[ \t]|$)/

const SPACE = 32
const TAB = 9
const BACKTICK = 96
const TILDE = 126

// A list marker's first character: a bullet or a digit.
const mayStartListItem = (code: number) => code === 45 || code === 43 || code === 42 || (code >= 48 && code <= 57)

function fenceCloses(line: string, fence: string) {
  return line.startsWith(fence) && /^[~`]* *$/.test(line.slice(fence.length))
}

// Only spaces: a line holding a tab still continues a table.
function isBlank(text: string, start: number, end: number) {
  for (let index = start; index < end; index++) if (text.charCodeAt(index) !== SPACE) return false
  return true
}

/**
 * The text as pieces whose renderings, joined, equal the rendering of the whole; each piece but the last ends with the
 * blank lines that followed it. A text that cannot be cut safely comes back whole.
 */
export function splitMarkdownBlocks(source: string): string[] {
  if (source.includes('<') || source.includes(']:') || source.includes('\r')) return [source]
  const blocks: string[] = []
  let start = 0
  let fence: string | null = null
  let blankRun = false
  // Read by index, with a line cut out and a pattern tried only where its first character can start one: this runs
  // on every keystroke, and a line cut from the text for each of its lines cost as much as the text.
  for (let offset = 0; offset <= source.length; ) {
    let end = source.indexOf('\n', offset)
    if (end < 0) end = source.length
    const first = source.charCodeAt(offset)
    const indented = first === SPACE || first === TAB
    if (indented) {
      INDENTED_FENCE.lastIndex = offset
      if (INDENTED_FENCE.test(source)) return [source]
    }
    if (fence !== null) {
      if (first === fence.charCodeAt(0) && fenceCloses(source.slice(offset, end), fence)) fence = null
    } else if (isBlank(source, offset, end)) {
      blankRun = true
    } else {
      if (blankRun && offset > start && !indented && !(mayStartListItem(first) && LIST_MARKER.test(source.slice(offset, end)))) {
        blocks.push(source.slice(start, offset))
        start = offset
      }
      blankRun = false
      const open = first === BACKTICK || first === TILDE ? FENCE_OPEN.exec(source.slice(offset, end)) : null
      if (open) fence = open[1]
    }
    offset = end + 1
  }
  blocks.push(source.slice(start))
  return blocks
}

/**
 * A cache that keeps the entries of the last two rounds only: an edit reuses what the previous text rendered, and
 * the cache never grows past two texts' worth.
 */
export class RecentCache<V> {
  private older = new Map<string, V>()
  private latest = new Map<string, V>()

  /** Starts a round: what the round before last used and this one does not reuse is dropped after it. */
  nextRound() {
    this.older = this.latest
    this.latest = new Map()
  }

  get(key: string, make: (key: string) => V): V {
    let value = this.find(key)
    if (value === undefined) {
      value = make(key)
      this.keep(key, value)
    }
    return value
  }

  /** The value kept for the key in this round or the last, now kept for this round too. */
  find(key: string): V | undefined {
    const value = this.latest.get(key) ?? this.older.get(key)
    if (value !== undefined) this.latest.set(key, value)
    return value
  }

  keep(key: string, value: V) {
    this.latest.set(key, value)
  }
}
