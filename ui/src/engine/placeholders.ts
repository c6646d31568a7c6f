import type { JsonValue, ValuesMap } from '@/bridge/records'
import { extractConditionVariables } from './conditions'
import { isSpace } from './openingTags'
import { EMPTY_END, EMPTY_START, FILLED_END, FILLED_START } from './markers'
import { RESULT_LIMIT, TOO_LARGE } from './resultLimit'
import { formatValue, humanizeInputName, isEmptyValue } from './values'

const PLACEHOLDER = /\{\{\s*([\w_]+)\s*\}\}/g
const PLACEHOLDER_NAME = /^[\w_]+$/

const isNameCode = (code: number) =>
  (code >= 48 && code <= 57) || (code >= 65 && code <= 90) || (code >= 97 && code <= 122) || code === 95

// The bounds of the last placeholder `placeholderEnd` found.
const found = { nameStart: 0, nameEnd: 0 }

/**
 * Where the placeholder whose "{{" is at `index` ends, with its name's bounds in `found`; -1 where none opens there.
 * PLACEHOLDER's match at `index`, without a match object: a fill near the limit meets millions of them.
 */
function placeholderEnd(text: string, index: number): number {
  let at = index + 2
  while (isSpace(text.charCodeAt(at))) at++
  found.nameStart = at
  while (isNameCode(text.charCodeAt(at))) at++
  if (at === found.nameStart) return -1
  found.nameEnd = at
  while (isSpace(text.charCodeAt(at))) at++
  return text.startsWith('}}', at) ? at + 2 : -1
}

/**
 * Placeholder names first, then names used only in conditions, each once, in order of first appearance. This runs on
 * every keystroke, and a long text has a placeholder on every line.
 */
export function extractPlaceholders(text: string): string[] {
  const names = new Set<string>()
  for (let index = text.indexOf('{{'); index !== -1; ) {
    const end = placeholderEnd(text, index)
    if (end === -1) {
      index = text.indexOf('{{', index + 1)
      continue
    }
    names.add(text.slice(found.nameStart, found.nameEnd))
    index = text.indexOf('{{', end)
  }
  for (const name of extractConditionVariables(text)) names.add(name)
  return [...names]
}

/** Offset of each name's first placeholder. */
export function firstPlaceholderOffsets(text: string): Map<string, number> {
  const offsets = new Map<string, number>()
  for (const match of text.matchAll(PLACEHOLDER)) {
    if (!offsets.has(match[1])) offsets.set(match[1], match.index)
  }
  return offsets
}

/**
 * Whether one scan gives what the sweeps give. When every "{{" of the text opens a placeholder and no replacement
 * holds a "{", a sweep can neither make a new placeholder (its "{{" would be new) nor break one a later sweep needs,
 * so each placeholder of the text is filled by its own entry, whatever the order.
 */
function fillsInOnePass(text: string, replacements: Map<string, string>): boolean {
  for (const replacement of replacements.values()) if (replacement.includes('{')) return false
  for (let index = text.indexOf('{{'); index >= 0; index = text.indexOf('{{', index + 1)) {
    if (placeholderEnd(text, index) === -1) return false
  }
  return true
}

/**
 * Each placeholder of `text` replaced by `replacement(nameStart, nameEnd)` (undefined keeps it), scanned as a global
 * pattern is, but undefined as soon as what is built passes RESULT_LIMIT.
 */
function replaceWithin(
  text: string,
  replacement: (nameStart: number, nameEnd: number) => string | undefined,
): string | undefined {
  const pieces: string[] = []
  let length = 0
  let kept = 0
  for (let index = text.indexOf('{{'); index !== -1; ) {
    const end = placeholderEnd(text, index)
    const value = end === -1 ? undefined : replacement(found.nameStart, found.nameEnd)
    if (value === undefined) {
      index = text.indexOf('{{', index + 1)
      continue
    }
    length += index - kept + value.length
    if (length > RESULT_LIMIT) break
    pieces.push(text.slice(kept, index), value)
    kept = end
    index = text.indexOf('{{', end)
  }
  if (length + text.length - kept > RESULT_LIMIT) return undefined
  if (pieces.length === 0) return text
  pieces.push(text.slice(kept))
  return pieces.join('')
}

/**
 * One sweep per entry, in map order, so a value that holds the placeholder of a later entry is filled too. A name
 * outside the word characters can have no placeholder, so its entry fills nothing. Where one scan is the same, one
 * scan it is: a preview fills every value again on each change. Undefined when a sweep's text passes RESULT_LIMIT.
 */
function fillPlaceholders(
  text: string,
  values: ValuesMap,
  render: (name: string, value: JsonValue) => string,
): string | undefined {
  const replacements = new Map<string, string>()
  for (const [name, value] of values) {
    if (PLACEHOLDER_NAME.test(name)) replacements.set(name, render(name, value))
  }
  if (fillsInOnePass(text, replacements)) {
    return replaceWithin(text, (start, end) => replacements.get(text.slice(start, end)))
  }
  let current = text
  for (const [name, replacement] of replacements) {
    const sweeping = current
    const swept = replaceWithin(sweeping, (start, end) =>
      end - start === name.length && sweeping.startsWith(name, start) ? replacement : undefined,
    )
    if (swept === undefined) return undefined
    current = swept
  }
  return current
}

export function fillValues(text: string, values: ValuesMap): string {
  return fillPlaceholders(text, values, (_name, value) => formatValue(value)) ?? TOO_LARGE
}

export function fillValuesWithMarkers(text: string, values: ValuesMap): string {
  return fillPlaceholders(text, values, (name, value) =>
    isEmptyValue(value)
      ? `${EMPTY_START}[${humanizeInputName(name)}]${EMPTY_END}`
      : FILLED_START + formatValue(value) + FILLED_END,
  ) ?? TOO_LARGE
}
