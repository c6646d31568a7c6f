/** How long a pause ends the typed prefix that jumps to an option. */
export const TYPEAHEAD_PAUSE_MS = 500

/**
 * The option that a key moves to in a list of `count` options from `current` (-1 for none), or null when the key
 * moves nothing. The list does not wrap, as the listbox pattern leaves it.
 */
export function movedIndex(key: string, current: number, count: number): number | null {
  if (count === 0) return null
  switch (key) {
    case 'ArrowDown':
      return current < 0 ? 0 : Math.min(count - 1, current + 1)
    case 'ArrowUp':
      return current < 0 ? count - 1 : Math.max(0, current - 1)
    case 'Home':
    case 'PageUp':
      return 0
    case 'End':
    case 'PageDown':
      return count - 1
    default:
      return null
  }
}

/**
 * The option whose label starts with the typed `prefix` (case-insensitive), searched from the one after `current`
 * round the list; a prefix of one repeated letter steps through the options that start with it. Null when none does.
 */
export function typeaheadIndex(labels: string[], current: number, prefix: string): number | null {
  const wanted = prefix.toLocaleLowerCase()
  const repeated = [...wanted].every((character) => character === wanted[0])
  const search = repeated ? wanted[0] : wanted
  // A longer prefix may still fit the current option; a repeated letter moves on from it.
  const start = repeated ? current + 1 : Math.max(current, 0)
  for (let step = 0; step < labels.length; step++) {
    const index = (start + step) % labels.length
    if (labels[index].trim().toLocaleLowerCase().startsWith(search)) return index
  }
  return null
}

/** Collects the letters typed in quick succession; timestamps rather than a timer, so nothing outlives the list. */
export function typeaheadBuffer(pause = TYPEAHEAD_PAUSE_MS) {
  let text = ''
  let last = -Infinity
  return (character: string, now: number) => {
    text = now - last > pause ? character : text + character
    last = now
    return text
  }
}
