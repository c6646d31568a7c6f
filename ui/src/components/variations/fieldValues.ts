import type { InputDefinition, JsonValue } from '@/bridge/records'
import { formatValue } from '@/engine'

export type FieldKind = 'string' | 'textarea' | 'number' | 'boolean' | 'date' | 'enum' | 'array' | 'plain'

const KINDS: readonly FieldKind[] = ['string', 'textarea', 'number', 'boolean', 'date', 'enum', 'array']

/** Types the form does not know, and an enum with nothing to choose from, are edited as plain text. */
export function fieldKind(definition: InputDefinition): FieldKind {
  const kind = KINDS.find((known) => known === definition.type) ?? 'plain'
  if (kind === 'enum' && !definition.options?.length) return 'plain'
  return kind
}

export function textForm(value: JsonValue | undefined): string {
  return value === undefined ? '' : formatValue(value)
}

/** A cleared or unreadable number field counts as 0, so the value stays a number. */
export function readNumber(text: string): number {
  const number = Number.parseFloat(text)
  return Number.isNaN(number) ? 0 : number
}

/** Looser than a condition's truth: a text of spaces or an empty list still shows the switch on. */
export function isSwitchOn(value: JsonValue | undefined): boolean {
  return !(value === false || value === 0 || value === '' || value === null || value === undefined)
}

export function arrayText(value: JsonValue | undefined): string {
  return Array.isArray(value) ? formatValue(value) : ''
}

export function readArray(text: string): string[] {
  return text
    .split(',')
    .map((piece) => piece.trim())
    .filter((piece) => piece !== '')
}
