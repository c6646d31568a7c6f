import type { JsonValue, ValuesMap } from '@/bridge/records'
import { extractConditionVariables } from './conditions'
import { isSpace } from './openingTags'
import { EMPTY_END, EMPTY_START, FILLED_END, FILLED_START } from './markers'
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
 * One sweep per entry, in map order, so a value that holds the placeholder of a later entry is filled too. A name
 * outside the word characters can have no placeholder, so its entry fills nothing. Where one scan is the same, one
 * scan it is: a preview fills every value again on each change.
 */
function fillPlaceholders(
  text: string,
  values: ValuesMap,
  render: (name: string, value: JsonValue) => string,
): string {
  const replacements = new Map<string, string>()
  for (const [name, value] of values) {
    if (PLACEHOLDER_NAME.test(name)) replacements.set(name, render(name, value))
  }
  // A function keeps "$" patterns in the value from meaning anything.
  if (fillsInOnePass(text, replacements)) {
    return text.replace(PLACEHOLDER, (match, name: string) => replacements.get(name) ?? match)
  }
  let current = text
  for (const [name, replacement] of replacements) {
    current = current.replace(new RegExp(`\\{\\{\\s*${name}\\s*\\}\\}`, 'g'), () => replacement)
  }
  return current
}

export function fillValues(text: string, values: ValuesMap): string {
  return fillPlaceholders(text, values, (_name, value) => formatValue(value))
}

export function fillValuesWithMarkers(text: string, values: ValuesMap): string {
  return fillPlaceholders(text, values, (name, value) =>
    isEmptyValue(value)
      ? `${EMPTY_START}[${humanizeInputName(name)}]${EMPTY_END}`
      : FILLED_START + formatValue(value) + FILLED_END,
  )
}
