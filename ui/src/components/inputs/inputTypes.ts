import { Calendar, Hash, List, ListChecks, TextAlignStart, ToggleLeft, Type } from 'lucide-vue-next'

/** The types an input can be given here, with their buttons. */
export const INPUT_TYPES = [
  { type: 'string', label: 'Str', icon: Type },
  { type: 'textarea', label: 'Text', icon: TextAlignStart },
  { type: 'number', label: 'Num', icon: Hash },
  { type: 'boolean', label: 'Bool', icon: ToggleLeft },
  { type: 'date', label: 'Date', icon: Calendar },
  { type: 'enum', label: 'Enum', icon: ListChecks },
  { type: 'array', label: 'Arr', icon: List },
] as const

const DEFAULT_PLACEHOLDERS: Record<string, string> = {
  array: '["item1", "item2"]',
  boolean: 'true or false',
  date: 'YYYY-MM-DD',
  enum: 'Select from options',
}

export function defaultPlaceholder(type: string): string {
  return DEFAULT_PLACEHOLDERS[type] ?? 'Default value'
}
