import { computed, ref, shallowRef, watch } from 'vue'
import type { InputsMap } from '@/bridge'

export type ImportPhase = 'loading' | 'error' | 'preview'

/** The group choice's value for "Create new group". */
export const NEW_GROUP = '__new__'
/** How much of the fetched text the preview shows, in UTF-16 code units. */
export const PREVIEW_LENGTH = 2000

export interface ImportSource {
  open: () => boolean
  url: () => string
  /** Ids of the groups offered, in the store's order. */
  groupIds: () => string[]
}

// The back end answers failures as plain texts; anything else that carries a message is shown as it is.
function failureText(failure: unknown, fallback: string): string {
  if (typeof failure === 'string' && failure) return failure
  if (failure instanceof Error && failure.message) return failure.message
  return fallback
}

/**
 * The import dialog's state: fetching the link, the group choice and the import itself. `imported` is told the
 * group and the new template's id once the template is stored.
 */
export function useTemplateImport(source: ImportSource, imported: (groupId: string, templateId: string) => void) {
  const phase = ref<ImportPhase>('loading')
  const errorText = ref('')
  const templateName = ref('')
  const content = ref('')
  const inputs = shallowRef<InputsMap | undefined>(undefined)
  const selectedGroupId = ref('')
  const newGroupName = ref('')
  const creatingNewGroup = ref(false)
  const importing = ref(false)
  // Only the newest fetch may change the dialog: an answer for a link that was replaced meanwhile is dropped.
  let fetchCount = 0

  const library = () => window.electronAPI?.promptLibrary

  function selectFirstGroup() {
    const [first] = source.groupIds()
    if (!selectedGroupId.value && first !== undefined) selectedGroupId.value = first
  }

  async function fetchTemplate(url: string) {
    const api = library()
    if (!api) return
    const fetch = ++fetchCount
    phase.value = 'loading'
    errorText.value = ''
    try {
      const template = await api.fetchTemplateFromUrl(url)
      if (fetch !== fetchCount) return
      templateName.value = template.name
      content.value = template.content
      inputs.value = template.inputs
      phase.value = 'preview'
      selectFirstGroup()
    } catch (failure) {
      if (fetch !== fetchCount) return
      templateName.value = ''
      content.value = ''
      inputs.value = undefined
      errorText.value = failureText(failure, 'Failed to fetch template')
      phase.value = 'error'
    }
  }

  watch(
    [source.open, source.url],
    ([open, url]) => {
      if (!open || !url) return
      selectedGroupId.value = ''
      newGroupName.value = ''
      creatingNewGroup.value = false
      importing.value = false
      selectFirstGroup()
      void fetchTemplate(url)
    },
    { immediate: true },
  )

  const groupChoice = computed({
    get: () => (creatingNewGroup.value ? NEW_GROUP : selectedGroupId.value),
    set: (value: string) => {
      creatingNewGroup.value = value === NEW_GROUP
      selectedGroupId.value = value === NEW_GROUP ? '' : value
    },
  })

  const canImport = computed(
    () =>
      !importing.value &&
      (selectedGroupId.value !== '' || (creatingNewGroup.value && newGroupName.value.trim() !== '')),
  )

  const preview = computed(() => content.value.slice(0, PREVIEW_LENGTH))

  function tryAgain() {
    const url = source.url()
    if (url) void fetchTemplate(url)
  }

  /** Answers whether the template was imported. */
  async function importTemplate(): Promise<boolean> {
    const api = library()
    if (!api) return false
    importing.value = true
    try {
      let groupId = selectedGroupId.value
      const groupName = newGroupName.value.trim()
      if (creatingNewGroup.value && groupName) groupId = (await api.createGroup(groupName)).id
      if (!groupId) {
        errorText.value = 'Please select or create a group'
        return false
      }
      const template = await api.importTemplate(groupId, templateName.value, content.value, inputs.value)
      imported(groupId, template.id)
      return true
    } catch (failure) {
      errorText.value = failureText(failure, 'Failed to import template')
      return false
    } finally {
      importing.value = false
    }
  }

  return {
    phase,
    errorText,
    templateName,
    content,
    preview,
    selectedGroupId,
    newGroupName,
    creatingNewGroup,
    groupChoice,
    importing,
    canImport,
    tryAgain,
    importTemplate,
  }
}
