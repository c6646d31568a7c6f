import type { InputDefinition, JsonValue } from '@/bridge/records'

/** The name typed into the add field as an input name: word characters only, white space runs as "_". */
export function cleanInputName(text: string): string {
  return text
    .trim()
    .replace(/\s+/g, '_')
    .replace(/[^A-Za-z0-9_]/g, '')
}

/** The default as the item's field shows it. */
export function defaultText(value: JsonValue | undefined): string {
  if (value === undefined) return ''
  if (typeof value === 'string') return value
  if (typeof value === 'object' && value !== null) return JSON.stringify(value)
  return String(value)
}

const DATE_TEXT = /^\d{4}-\d{2}-\d{2}$/

/** The default a field's text gives under a type; undefined when it gives none. */
export function readDefault(type: string, text: string): JsonValue | undefined {
  if (text === '') return undefined
  switch (type) {
    case 'number': {
      // The number at the start of the text; Infinity is no JSON number.
      const number = Number.parseFloat(text)
      return Number.isFinite(number) ? number : undefined
    }
    case 'boolean':
      return text.toLowerCase() === 'true'
    case 'array':
      try {
        const value: JsonValue = JSON.parse(text)
        return Array.isArray(value) ? value : undefined
      } catch {
        return undefined
      }
    case 'date':
      return DATE_TEXT.test(text) ? text : undefined
    default:
      return text
  }
}

export function optionsText(options: string[] | undefined): string {
  return options ? options.join(', ') : ''
}

/** A copy of the definition with its type, default and options set from the item's texts; other fields stay. */
export function editedDefinition(
  definition: InputDefinition,
  type: string,
  defaultSource: string,
  optionsSource: string,
): InputDefinition {
  const next: InputDefinition = { ...definition, type }
  delete next.default
  delete next.options
  const value = readDefault(type, defaultSource)
  if (value !== undefined) next.default = value
  if (type === 'enum') {
    const options = optionsSource
      .split(',')
      .map((option) => option.trim())
      .filter(Boolean)
    if (options.length > 0) next.options = options
  }
  return next
}
