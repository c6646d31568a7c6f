import { ref, watch } from 'vue'
import type { JsonValue } from '@/bridge/records'

const sameValue = (a: JsonValue | undefined, b: JsonValue | undefined) => JSON.stringify(a) === JSON.stringify(b)

/**
 * The text a field shows. It keeps what the user typed while that still means the current value, so that typing
 * "a," in a list field or "1." in a number field is not rewritten under the caret; a value set from elsewhere
 * (Reset, another variation) replaces it.
 */
export function useFieldText(
  value: () => JsonValue | undefined,
  format: (value: JsonValue | undefined) => string,
  read: (text: string) => JsonValue,
) {
  const text = ref(format(value()))
  watch(value, (current) => {
    if (!sameValue(read(text.value), current)) text.value = format(current)
  })
  function edit(typed: string): JsonValue {
    text.value = typed
    return read(typed)
  }
  return { text, edit }
}
