import { computed, ref, shallowRef, watch } from 'vue'
import { writeJson } from '@/bridge/orderedJson'
import type { InputDefinition, InputsMap } from '@/bridge/records'
import { extractPlaceholders, orderInputNames } from '@/engine'
import { jsonCopy } from '@/lib/utils'
import { holdVersions, movedTemplate, onLibraryMove, usePromptLibrary } from './usePromptLibrary'
import { useSaveProblem } from './useSaveProblem'

export interface PlaceholderEntry {
  name: string
  isDefined: boolean
}

// A deep copy in JSON form, as it is compared and stored.
const cloneInputs = (inputs: InputsMap): InputsMap => jsonCopy(inputs)

/** What is sent to disk: by first use in the text, each definition holding only its four stored fields. */
export function inputsForSaving(inputs: InputsMap, content: string): InputsMap {
  const ordered: InputsMap = new Map()
  for (const name of orderInputNames(inputs, content)) {
    const { type, default: defaultValue, description, options } = inputs.get(name)!
    const copy: InputDefinition = { type }
    if (defaultValue !== undefined) copy.default = structuredClone(defaultValue)
    if (description !== undefined) copy.description = description
    if (options !== undefined) copy.options = [...options]
    ordered.set(name, copy)
  }
  return ordered
}

function sameEntries(left: PlaceholderEntry[], right: PlaceholderEntry[]): boolean {
  return (
    left.length === right.length &&
    left.every((entry, index) => entry.name === right[index].name && entry.isDefined === right[index].isDefined)
  )
}

/** The state behind the Edit tab of one editor: the open template's text, name and inputs, and its saved copies. */
export function useTemplateEditor() {
  const library = usePromptLibrary()
  const problems = useSaveProblem()

  const currentGroupId = ref<string | null>(null)
  const currentTemplateId = ref<string | null>(null)
  const templateContent = ref('')
  const templateName = ref('')
  // Replaced whole by every change, so the derived values follow without deep tracking.
  const inputs = shallowRef<InputsMap>(new Map())
  const savedContent = ref('')
  const savedName = ref('')
  // Kept as JSON text: the comparison is by JSON text (key order counts, missing fields dropped).
  const savedInputsJson = ref('{}')
  const isSaving = ref(false)
  const isLoading = ref(false)
  const showPreview = ref(true)
  const showInputPanel = ref(true)
  // The version of the file as last loaded or saved: a save names it, so a change made elsewhere is not overwritten.
  let version: string | undefined
  // Why the latest load failed, for the page to say; null once a load succeeded.
  const loadError = ref<string | null>(null)

  // Its own computed, so a keystroke in the text does not serialise the inputs again.
  const inputsJson = computed(() => writeJson(inputs.value))
  const isDirty = computed(
    () =>
      templateContent.value !== savedContent.value ||
      templateName.value !== savedName.value ||
      inputsJson.value !== savedInputsJson.value,
  )

  // The previous list is handed back when the new one is equal, so what follows it (the automatic definitions, the
  // input panel) is left alone by the keystrokes that change no placeholder.
  const placeholders = computed<PlaceholderEntry[]>((previous) => {
    const next = extractPlaceholders(templateContent.value).map((name) => ({
      name,
      isDefined: inputs.value.has(name),
    }))
    return previous !== undefined && sameEntries(previous, next) ? previous : next
  })
  const placeholderNames = computed(() => placeholders.value.map((entry) => entry.name))

  // Every placeholder and condition variable gets a definition as soon as it appears in the text.
  watch(
    [placeholders, isLoading],
    () => {
      if (isLoading.value) return
      const missing = placeholders.value.filter((entry) => !entry.isDefined)
      if (missing.length === 0) return
      const next = new Map(inputs.value)
      for (const { name } of missing) next.set(name, { type: 'string', default: '', description: '' })
      inputs.value = next
    },
    { flush: 'sync' },
  )

  function markSaved(content: string, name: string, saved: InputsMap) {
    savedContent.value = content
    savedName.value = name
    savedInputsJson.value = writeJson(saved)
  }

  // Only the latest load applies: an answer that comes after a newer load started is dropped.
  let loadGeneration = 0

  async function loadTemplate(groupId: string, templateId: string) {
    const generation = ++loadGeneration
    isLoading.value = true
    try {
      const read = await library.getTemplateContent(groupId, templateId)
      if (generation !== loadGeneration || !read) return
      if ('error' in read) {
        loadError.value = read.error
        return
      }
      const { template } = read
      loadError.value = null
      version = template.version
      currentGroupId.value = groupId
      currentTemplateId.value = templateId
      templateContent.value = template.content ?? ''
      templateName.value = template.name
      inputs.value = template.inputs ?? new Map()
      markSaved(templateContent.value, templateName.value, cloneInputs(inputs.value))
    } finally {
      if (generation === loadGeneration) isLoading.value = false
    }
  }

  holdVersions((groupId, templateId) =>
    groupId === currentGroupId.value && templateId === currentTemplateId.value ? version : undefined,
  )

  // A rename moves the held template, edits and all: its files are elsewhere now, the text is still the user's.
  onLibraryMove((move) => {
    const moved = movedTemplate(move, currentGroupId.value, currentTemplateId.value)
    if (!moved) return
    currentGroupId.value = moved.groupId
    currentTemplateId.value = moved.templateId
    if (moved.name === undefined) return
    templateName.value = savedName.value = moved.name
    // The rename rewrote the name line over the version held here, so the next save must not ask about it; over
    // any other version (a change made elsewhere before the rename) it still asks.
    if (move.version && move.version.over === version) version = move.version.now
  })

  /**
   * Shows the template: read from disk, unless these are the ids a rename moved the held one to. After a failed load
   * the page shows the failure, not what is held, so the held ids are read again too.
   */
  function openTemplate(groupId: string, templateId: string) {
    const shown = !isLoading.value && loadError.value === null
    if (shown && groupId === currentGroupId.value && templateId === currentTemplateId.value) return
    return loadTemplate(groupId, templateId)
  }

  /**
   * Answers whether the editor is left without unsaved work: saved, or reloaded from disk at the user's word when the
   * file had changed there. A failure is shown to the user and keeps the edits.
   */
  async function saveTemplate(): Promise<boolean> {
    const groupId = currentGroupId.value
    const templateId = currentTemplateId.value
    if (groupId === null || templateId === null) return false
    isSaving.value = true
    try {
      const content = templateContent.value
      const name = templateName.value
      const own = cloneInputs(inputs.value)
      const sent = inputsForSaving(inputs.value, content)
      const generation = loadGeneration
      let over = version
      for (;;) {
        const outcome = await library.saveTemplate(
          groupId,
          templateId,
          name,
          content,
          sent.size > 0 ? sent : null,
          over,
        )
        const subject = `the template "${name}"`
        if (outcome.status === 'failed') {
          problems.reportSaveFailure(subject, outcome.error)
          return false
        }
        if (outcome.status === 'saved') {
          // A template opened while the save ran keeps its own saved copies.
          if (generation === loadGeneration) {
            markSaved(content, name, own)
            version = outcome.version
          }
          return true
        }
        const choice = await problems.askAboutConflict(subject)
        if (choice === 'cancel') return false
        if (choice === 'load') {
          await loadTemplate(groupId, templateId)
          return loadError.value === null
        }
        // Overwriting names the version now on disk, so a still newer change is asked about again.
        over = outcome.version
      }
    } finally {
      isSaving.value = false
    }
  }

  function updateContent(text: string) {
    templateContent.value = text
  }

  function addInput(name: string, definition: InputDefinition) {
    inputs.value = new Map(inputs.value).set(name, definition)
  }

  function removeInput(name: string) {
    const next = new Map(inputs.value)
    next.delete(name)
    inputs.value = next
  }

  function updateInput(name: string, definition: InputDefinition) {
    if (inputs.value.has(name)) inputs.value = new Map(inputs.value).set(name, definition)
  }

  return {
    currentGroupId,
    currentTemplateId,
    templateContent,
    templateName,
    inputs,
    isDirty,
    isSaving,
    isLoading,
    loadError,
    showPreview,
    showInputPanel,
    placeholders,
    placeholderNames,
    loadTemplate,
    openTemplate,
    saveTemplate,
    updateContent,
    addInput,
    removeInput,
    updateInput,
    togglePreview: () => (showPreview.value = !showPreview.value),
    toggleInputPanel: () => (showInputPanel.value = !showInputPanel.value),
  }
}

export type TemplateEditorState = ReturnType<typeof useTemplateEditor>
