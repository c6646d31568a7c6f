import type { JsonValue, ValuesMap } from '@/bridge/records'
import { extractConditionVariables } from './conditions'
import { isSpace } from './openingTags'
import { EMPTY_END, EMPTY_START, FILLED_END, FILLED_START } from './markers'
import { RESULT_LIMIT, TOO_LARGE } from './resultLimit'
import { formatValue, humanizeInputName, isEmptyValue } from './values'

const PLACEHOLDER = /\{\{\s*([\w_]+)\s*\}\}/g
const PLACEHOLDER_NAME = /^[\w_]+$/

const PLACEHOLDER_AT = /\{\{\s*([\w_]+)\s*\}\}/y

const isNameCode = (code: number) =>
  (code >= 48 && code <= 57) || (code >= 65 && code <= 90) || (code >= 97 && code <= 122) || code === 95

/**
 * Placeholder names first, then names used only in conditions, each once, in order of first appearance. The
 * placeholders are the matches of PLACEHOLDER, found at each "{{" without a match object apiece: this runs on every
 * keystroke, and a long text has one on every line.
 */
export function extractPlaceholders(text: string): string[] {
  const names = new Set<string>()
  for (let index = text.indexOf('{{'); index !== -1; ) {
    PLACEHOLDER_AT.lastIndex = index
    if (!PLACEHOLDER_AT.test(text)) {
      index = text.indexOf('{{', index + 1)
      continue
    }
    let start = index + 2
    while (isSpace(text.charCodeAt(start))) start++
    let end = start
    while (isNameCode(text.charCodeAt(end))) end++
    names.add(text.slice(start, end))
    index = text.indexOf('{{', PLACEHOLDER_AT.lastIndex)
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
    PLACEHOLDER_AT.lastIndex = index
    if (!PLACEHOLDER_AT.test(text)) return false
  }
  return true
}

/**
 * `text.replace(pattern, ...)` for a global pattern whose first group is the name, each match replaced by
 * `replacement(name)` (undefined keeps the match), but undefined as soon as what is built passes RESULT_LIMIT.
 */
function replaceWithin(
  text: string,
  pattern: RegExp,
  replacement: (name: string) => string | undefined,
): string | undefined {
  const pieces: string[] = []
  let length = 0
  let kept = 0
  pattern.lastIndex = 0
  for (let match = pattern.exec(text); match; match = pattern.exec(text)) {
    const value = replacement(match[1])
    if (value === undefined) continue
    length += match.index - kept + value.length
    if (length > RESULT_LIMIT) break
    pieces.push(text.slice(kept, match.index), value)
    kept = match.index + match[0].length
  }
  // The shared pattern rests at 0 for whoever uses it next, as after a whole scan.
  pattern.lastIndex = 0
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
  if (fillsInOnePass(text, replacements)) return replaceWithin(text, PLACEHOLDER, (name) => replacements.get(name))
  let current = text
  for (const [name, replacement] of replacements) {
    const swept = replaceWithin(current, new RegExp(`\\{\\{\\s*(${name})\\s*\\}\\}`, 'g'), () => replacement)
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
