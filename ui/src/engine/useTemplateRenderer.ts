import { computed, shallowRef } from 'vue'
import type { InputsMap, JsonValue, ValuesMap } from '@/bridge/records'
import { annotateConditionals, evaluateConditionals } from './conditions'
import { fillValues, fillValuesWithMarkers, firstPlaceholderOffsets } from './placeholders'
import { defaultValues } from './values'

/** Form order: by first placeholder in the text; names without one last; ties keep the definitions' order. */
export function orderInputNames(inputs: InputsMap, text: string): string[] {
  const offsets = firstPlaceholderOffsets(text)
  const position = (name: string) => offsets.get(name) ?? Infinity
  return [...inputs.keys()].sort((a, b) => {
    const pa = position(a)
    const pb = position(b)
    return pa === pb ? 0 : pa < pb ? -1 : 1
  })
}

/** The state behind one variation view: the template, its inputs and the values being filled in. */
export function useTemplateRenderer() {
  const templateContent = shallowRef('')
  const templateInputs = shallowRef<InputsMap>(new Map())
  // Always replaced whole, never mutated, so every derived text follows each change.
  const values = shallowRef<ValuesMap>(new Map())

  const filledContent = computed(() =>
    fillValues(evaluateConditionals(templateContent.value, values.value), values.value),
  )
  const filledContentWithMarkers = computed(() =>
    fillValuesWithMarkers(annotateConditionals(templateContent.value, values.value), values.value),
  )
  const inputNames = computed(() => orderInputNames(templateInputs.value, templateContent.value))

  function setTemplateContent(text: string) {
    templateContent.value = text
  }

  function initializeValues(inputs: InputsMap) {
    templateInputs.value = inputs
    values.value = defaultValues(inputs)
  }

  function updateValue(name: string, value: JsonValue) {
    values.value = new Map(values.value).set(name, value)
  }

  /** Stored values over the defaults; entries for inputs that no longer exist are kept. */
  function setValues(stored: ValuesMap) {
    const next = defaultValues(templateInputs.value)
    for (const [name, value] of stored) next.set(name, value)
    values.value = next
  }

  function resetToDefaults() {
    initializeValues(templateInputs.value)
  }

  async function copyToClipboard(): Promise<boolean> {
    const text = filledContent.value
    try {
      await navigator.clipboard.writeText(text)
      return true
    } catch {
      return false
    }
  }

  return {
    templateContent,
    templateInputs,
    values,
    filledContent,
    filledContentWithMarkers,
    inputNames,
    setTemplateContent,
    initializeValues,
    updateValue,
    setValues,
    resetToDefaults,
    copyToClipboard,
  }
}

export type TemplateRenderer = ReturnType<typeof useTemplateRenderer>
