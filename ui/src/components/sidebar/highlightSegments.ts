export interface HighlightSegment {
  text: string
  isMatch: boolean
}

/** Splits `text` at every case-insensitive literal occurrence of `query`, taken as typed (not trimmed). */
export function highlightSegments(text: string, query?: string | null): HighlightSegment[] {
  if (!query || !query.trim()) return [{ text, isMatch: false }]
  const pattern = new RegExp(`(${query.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')})`, 'gi')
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
