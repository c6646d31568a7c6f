import type { InputsMap, JsonValue, ValuesMap } from '@/bridge/records'

export function isTruthyValue(value: JsonValue | undefined): boolean {
  if (value === undefined || value === null) return false
  if (typeof value === 'boolean') return value
  if (typeof value === 'number') return value !== 0
  if (typeof value === 'string') return value.trim() !== ''
  if (Array.isArray(value)) return value.length > 0
  return true
}

/** Only an empty text or an empty list counts as not filled in; 0, false and spaces are deliberate answers. */
export function isEmptyValue(value: JsonValue | undefined): boolean {
  return value === '' || (Array.isArray(value) && value.length === 0)
}

export function formatValue(value: JsonValue | undefined): string {
  if (Array.isArray(value)) return value.map(formatValue).join(', ')
  // Mappings can only come from a hand-edited variation file; their JSON text is the one readable form.
  if (value !== null && typeof value === 'object') return JSON.stringify(value)
  return String(value)
}

export function humanizeInputName(name: string): string {
  return name
    .split('_')
    .map((part) => part.replace(/^./su, (first) => first.toUpperCase()))
    .join(' ')
}

function typeDefault(type: string): JsonValue {
  switch (type) {
    case 'number':
      return 0
    case 'boolean':
      return false
    case 'array':
      return []
    default:
      return ''
  }
}

/** A declared default wins even when it is null, false, 0 or empty: the author chose it. */
export function defaultValues(inputs: InputsMap): ValuesMap {
  const values: ValuesMap = new Map()
  for (const [name, definition] of inputs) {
    values.set(name, definition.default !== undefined ? definition.default : typeDefault(definition.type))
  }
  return values
}
