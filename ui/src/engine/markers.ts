// Plain-text markers that survive markdown rendering; the variation preview turns them into HTML.
export const EMPTY_START = '%%EMPTY_START%%'
export const EMPTY_END = '%%EMPTY_END%%'
export const FILLED_START = '%%FILLED_START%%'
export const FILLED_END = '%%FILLED_END%%'
export const EXCLUDED_LINE_START = '%%EXCLUDED_LINE_START%%'
export const EXCLUDED_LINE_END = '%%EXCLUDED_LINE_END%%'
export const BLOCK_ACTIVE_START = '%%BLOCK_ACTIVE_START%%'
export const BLOCK_ACTIVE_END = '%%BLOCK_ACTIVE_END%%'
export const BLOCK_EXCLUDED_START = '%%BLOCK_EXCLUDED_START%%'
export const BLOCK_EXCLUDED_END = '%%BLOCK_EXCLUDED_END%%'
export const BLOCK_LABEL_END = '%%BLOCK_LABEL_END%%'

/** Wraps every non-blank line, so the preview can strike out each line of a branch that was not chosen. */
export function markExcludedLines(text: string): string {
  return markExcludedLinesWithin(text, Infinity) as string
}

/** markExcludedLines, or undefined as soon as what it builds would pass `room`. */
export function markExcludedLinesWithin(text: string, room: number): string | undefined {
  const lines: string[] = []
  let length = -1
  for (let start = 0; start <= text.length; ) {
    const found = text.indexOf('\n', start)
    const end = found === -1 ? text.length : found
    const line = text.slice(start, end)
    const marked = line.trim() === '' ? line : EXCLUDED_LINE_START + line + EXCLUDED_LINE_END
    length += marked.length + 1
    if (length > room) return undefined
    lines.push(marked)
    start = end + 1
  }
  return lines.join('\n')
}
