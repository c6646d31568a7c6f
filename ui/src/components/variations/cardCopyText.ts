import type { ValuesMap } from '@/bridge/records'
import { evaluateConditionals } from '@/engine'
import { fillValues } from '@/engine/placeholders'

/**
 * The finished prompt of a stored variation on today's template text: only its stored values count, so an input
 * added to the template since then keeps its placeholder as written instead of taking a default.
 */
export function cardCopyText(content: string, stored: ValuesMap): string {
  return fillValues(evaluateConditionals(content, stored), stored)
}
