export interface HighlightSegment {
  text: string
  isMatch: boolean
}

// Every row of a list is split by the same query: its pattern is made once, not once per row.
let last: { query: string; pattern: RegExp } | null = null
function patternFor(query: string): RegExp {
  if (last?.query !== query) {
    last = { query, pattern: new RegExp(`(${query.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')})`, 'gi') }
  }
  return last.pattern
}

/** Splits `text` at every case-insensitive literal occurrence of `query`, taken as typed (not trimmed). */
export function highlightSegments(text: string, query?: string | null): HighlightSegment[] {
  if (!query || !query.trim()) return [{ text, isMatch: false }]
  const pattern = patternFor(query)
  const lowered = query.toLowerCase()
  return text
    .split(pattern)
    .filter((piece) => piece !== '')
    .map((piece) => ({ text: piece, isMatch: piece.toLowerCase() === lowered }))
}

/** Whether `highlightSegments` marks anything: rows that it does not can show their text as it is. */
export function highlights(text: string, query?: string | null): boolean {
  return highlightSegments(text, query).some((segment) => segment.isMatch)
}
