/** One replacement in a text: `removed`, which stood at `start`, gave way to `inserted`. */
export interface Change {
  start: number
  removed: string
  inserted: string
}

/** The part of a text an edit replaced, as the selection before it and the caret after it suggest. */
export interface Span {
  start: number
  end: number
}

export function applyChange(text: string, { start, removed, inserted }: Change): string {
  return text.slice(0, start) + inserted + text.slice(start + removed.length)
}

export function invertChange({ start, removed, inserted }: Change): Change {
  return { start, removed: inserted, inserted: removed }
}

/**
 * A copy that holds no reference to the text it was cut from. Engines share a slice's characters with the whole
 * string, so a few letters kept from a large text would keep all of it alive; JSON's round trip gives the exact
 * characters, lone surrogates included, in a string of their own.
 */
function detached(piece: string): string {
  return piece.length === 0 ? '' : (JSON.parse(JSON.stringify(piece)) as string)
}

// Long runs of equal text are compared a block at a time by the engine; only the block that differs, one at a time.
const BLOCK = 4096

function commonPrefix(left: string, right: string, limit: number): number {
  let length = 0
  while (length + BLOCK <= limit && left.slice(length, length + BLOCK) === right.slice(length, length + BLOCK)) length += BLOCK
  while (length < limit && left.charCodeAt(length) === right.charCodeAt(length)) length++
  return length
}

function commonSuffix(left: string, right: string, limit: number): number {
  let length = 0
  const at = (text: string, back: number) => text.length - back
  while (
    length + BLOCK <= limit &&
    left.slice(at(left, length + BLOCK), at(left, length)) === right.slice(at(right, length + BLOCK), at(right, length))
  )
    length += BLOCK
  while (length < limit && left.charCodeAt(at(left, length + 1)) === right.charCodeAt(at(right, length + 1))) length++
  return length
}

// Whether replacing before's [start, end) gives after: both texts agree outside it.
function replacesOnly(before: string, after: string, start: number, end: number): boolean {
  const tail = before.length - end
  return (
    start >= 0 &&
    start <= end &&
    tail >= 0 &&
    after.length - tail >= start &&
    before.slice(0, start) === after.slice(0, start) &&
    before.slice(end) === after.slice(after.length - tail)
  )
}

/**
 * The part of `before` that differs from `after`, found by comparing from both ends: before's [start, end) gave way
 * to after's [start, after.length - (before.length - end)). Nothing is copied, so it costs no memory on long texts.
 */
export function changedSpan(before: string, after: string): Span {
  const shorter = Math.min(before.length, after.length)
  const start = commonPrefix(before, after, shorter)
  return { start, end: before.length - commonSuffix(before, after, shorter - start) }
}

/**
 * The change that turns `before` into `after`. The browser edits where the selection was, so `guess` is checked
 * first: two comparisons of the untouched text instead of a search. Any other edit (an input method's, one made
 * elsewhere in the text) is found by changedSpan. Either way applying the answer to `before` gives exactly `after`.
 */
export function changeBetween(before: string, after: string, guess?: Span): Change {
  const { start, end } = guess && replacesOnly(before, after, guess.start, guess.end) ? guess : changedSpan(before, after)
  const insertedEnd = after.length - (before.length - end)
  return { start, removed: detached(before.slice(start, end)), inserted: detached(after.slice(start, insertedEnd)) }
}

/**
 * One change that does `first` and then `second`; `between` is the text the first left. Typing and deleting on at
 * the caret touch what the first change inserted, and need nothing of that text; changes that lie apart take the
 * text between them along.
 */
export function composeChanges(first: Change, second: Change, between: string): Change {
  const firstEnd = first.start + first.inserted.length
  const secondEnd = second.start + second.removed.length
  const start = Math.min(first.start, second.start)
  const touching = second.start <= firstEnd && secondEnd >= first.start
  // `between` over the stretch that either change touched.
  const middle = touching
    ? second.removed.slice(0, first.start - start) +
      first.inserted +
      (secondEnd > firstEnd ? second.removed.slice(firstEnd - second.start) : '')
    : detached(between.slice(start, Math.max(firstEnd, secondEnd)))
  return {
    start,
    removed: middle.slice(0, first.start - start) + first.removed + middle.slice(firstEnd - start),
    inserted: middle.slice(0, second.start - start) + second.inserted + middle.slice(secondEnd - start),
  }
}
