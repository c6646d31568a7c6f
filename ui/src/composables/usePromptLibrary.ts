import { computed, onMounted, onScopeDispose, ref, shallowRef, watch } from 'vue'
import type { Group, InputsMap, Template } from '@/bridge'
import { useUnsavedChanges } from './useUnsavedChanges'

/** A group as the store caches it: its template entries may carry the content of the last save. */
export interface LibraryGroup extends Omit<Group, 'templates'> {
  templates: Template[]
}

// One library for the whole page. The lists are replaced, never mutated, so every change is seen at once.
const groups = shallowRef<LibraryGroup[]>([])
const selectedGroupId = ref<string | null>(null)
const selectedTemplateId = ref<string | null>(null)
const searchQuery = ref('')
const rootFolder = ref<string | null>(null)
const isLoading = ref(false)
let initialized = false
let initializing: Promise<void> | null = null

const normalizedQuery = computed(() => searchQuery.value.toLowerCase().trim())

// Lower-cased names per group entry, made once: the lists are replaced, never mutated, so an entry's names never change.
const lowerNames = new WeakMap<LibraryGroup, { name: string; templates: string[] }>()
function namesOf(group: LibraryGroup) {
  let names = lowerNames.get(group)
  if (!names) {
    names = { name: group.name.toLowerCase(), templates: group.templates.map((t) => t.name.toLowerCase()) }
    lowerNames.set(group, names)
  }
  return names
}

/** The list as it was when it holds the same entries, so that an unchanged result changes nothing downstream. */
function unlessSame<T>(previous: T[] | undefined, next: T[]): T[] {
  const same = previous?.length === next.length && next.every((item, index) => item === previous[index])
  return same ? previous! : next
}

const filteredGroups = computed<LibraryGroup[]>((previous) => {
  const query = normalizedQuery.value
  if (!query) return groups.value
  return unlessSame(
    previous,
    groups.value.filter((group) => {
      const names = namesOf(group)
      return names.name.includes(query) || names.templates.some((name) => name.includes(query))
    }),
  )
})

const selectedGroup = computed(() => groups.value.find((group) => group.id === selectedGroupId.value) ?? null)

const selectedTemplate = computed(() => {
  if (selectedTemplateId.value === null || !selectedGroup.value) return null
  return selectedGroup.value.templates.find((template) => template.id === selectedTemplateId.value) ?? null
})

// Reads the selected id itself rather than `selectedGroup`, so that it is empty for an id no group has.
const filteredTemplates = computed<Template[]>((previous) => {
  const group = groups.value.find((candidate) => candidate.id === selectedGroupId.value)
  if (selectedGroupId.value === null || !group) return []
  const query = normalizedQuery.value
  if (!query) return group.templates
  const names = namesOf(group).templates
  return unlessSame(previous, group.templates.filter((_, index) => names[index].includes(query)))
})

const hasRootFolder = computed(() => rootFolder.value !== null)

function clearSelection() {
  selectedGroupId.value = null
  selectedTemplateId.value = null
}

const { hasUnsavedChanges } = useUnsavedChanges()

// A search that hides the selected group, or a library without it, drops the selection; but unsaved work in a group
// the library still holds stays open: only its row is hidden.
function applySelectionRule() {
  const visible = filteredGroups.value
  const selected = selectedGroupId.value
  if (visible.length > 0 && (selected === null || visible.some((g) => g.id === selected))) return
  if (hasUnsavedChanges.value && groups.value.some((g) => g.id === selected)) return
  clearSelection()
}

// Synchronous, so that no render ever shows a selection the lists no longer hold. Work kept open under a search that
// hides its group is closed by the same rule once it is saved or discarded.
watch([filteredGroups, searchQuery], applySelectionRule, { flush: 'sync' })
watch(hasUnsavedChanges, (unsaved) => unsaved || applySelectionRule(), { flush: 'sync' })

/** The bridge's library commands, or null when the page runs without the native side. */
export function api() {
  return window.electronAPI?.promptLibrary ?? null
}

async function initialize(): Promise<void> {
  if (initialized || !api()) return
  // The layout and the first columns may start it together; they share one read of the library.
  initializing ??= (async () => {
    isLoading.value = true
    try {
      rootFolder.value = await api()!.getRootFolder()
      if (rootFolder.value) await loadGroups()
      initialized = true
    } finally {
      isLoading.value = false
      initializing = null
    }
  })()
  return initializing
}

async function loadGroups(): Promise<void> {
  const library = api()
  if (!library) return
  isLoading.value = true
  try {
    groups.value = await library.getGroups()
  } finally {
    isLoading.value = false
  }
}

async function selectRootFolder(): Promise<string | null> {
  const library = api()
  if (!library) return null
  const chosen = await library.selectRootFolder()
  if (chosen) {
    rootFolder.value = chosen
    await loadGroups()
  }
  return chosen
}

function selectGroup(groupId: string) {
  selectedGroupId.value = groupId
  selectedTemplateId.value = null
}

const reselectListeners = new Set<() => void>()

/**
 * Tells `listener` of each choice of the template that is already selected, until the calling scope ends: the ids
 * do not change then, and a template that could not be opened is read again.
 */
export function onTemplateChosenAgain(listener: () => void) {
  reselectListeners.add(listener)
  onScopeDispose(() => reselectListeners.delete(listener), true)
}

function selectTemplate(templateId: string) {
  if (selectedTemplateId.value === templateId) for (const listener of reselectListeners) listener()
  selectedTemplateId.value = templateId
}

/** Runs a command; on failure logs `message` with the error and answers `fallback`. */
async function attempt<T, F>(message: string, command: () => Promise<T>, fallback: F): Promise<T | F> {
  try {
    return await command()
  } catch (error) {
    console.error(message, error)
    return fallback
  }
}

const failed = Symbol('failed')

/**
 * A rename: the group `groupId` (all its templates, when `templateId` is absent) or one template of it now lives
 * under the new ids, the template with the new name.
 */
export interface LibraryMove {
  groupId: string
  templateId?: string
  newGroupId: string
  newTemplateId?: string
  newName?: string
  /** The rewritten file's version, answered because the rename named the version `over` that its holder held. */
  version?: { over: string; now: string }
}

/** Where `move` puts the template (groupId, templateId), or null when the move leaves it where it was. */
export function movedTemplate(move: LibraryMove, groupId: string | null, templateId: string | null) {
  if (groupId !== move.groupId || templateId === null) return null
  if (move.templateId === undefined) return { groupId: move.newGroupId, templateId, name: undefined }
  if (templateId !== move.templateId) return null
  return { groupId: move.newGroupId, templateId: move.newTemplateId ?? templateId, name: move.newName }
}

const moveListeners = new Set<(move: LibraryMove) => void>()

/** Tells `listener` of every rename, until the calling scope (a component, an editor's state) ends. */
export function onLibraryMove(listener: (move: LibraryMove) => void) {
  moveListeners.add(listener)
  // Silent outside a scope (an editor's state made by a test): it then keeps listening.
  onScopeDispose(() => moveListeners.delete(listener), true)
}

// Before the selection follows, so that whoever shows the moved template already holds its new ids.
function announceMove(move: LibraryMove) {
  for (const listener of moveListeners) listener(move)
}

/** Answers the version of the file of (groupId, templateId) that its caller holds open, or nothing. */
export type VersionHolder = (groupId: string, templateId: string) => string | undefined

const versionHolders = new Set<VersionHolder>()

/** Lets a rename name the version `holder` holds, until the calling scope ends. */
export function holdVersions(holder: VersionHolder) {
  versionHolders.add(holder)
  onScopeDispose(() => versionHolders.delete(holder), true)
}

function heldVersion(groupId: string, templateId: string) {
  for (const holder of versionHolders) {
    const version = holder(groupId, templateId)
    if (version !== undefined) return version
  }
  return undefined
}

/**
 * Puts `entry` in place of the first entry with `id`. A rename onto an empty folder the list also shows answers that
 * folder's id, so an older entry with the new id goes: one row per id.
 */
function renameEntry<T extends { id: string }>(list: T[], id: string, entry: T): T[] {
  const at = list.findIndex((item) => item.id === id)
  if (at === -1) return list
  return list.flatMap((item, index) => (index === at ? [entry] : item.id === entry.id ? [] : [item]))
}

function replaceGroup(groupId: string, change: (group: LibraryGroup) => LibraryGroup) {
  let done = false
  groups.value = groups.value.map((group) => {
    if (done || group.id !== groupId) return group
    done = true
    return change(group)
  })
}

/** Replaces the entry with the entry's id, or appends when there is none: one row per id in the lists. */
function upsert<T extends { id: string }>(list: T[], entry: T): T[] {
  const at = list.findIndex((item) => item.id === entry.id)
  return at === -1 ? [...list, entry] : list.map((item, index) => (index === at ? entry : item))
}

const hasGroup = (groupId: string) => groups.value.some((group) => group.id === groupId)

/** Answers whether the group was created and selected. */
async function createGroup(name: string): Promise<boolean> {
  const library = api()
  if (!library) return false
  const group = await attempt('Failed to create group:', () => library.createGroup(name), failed)
  if (group === failed) return false
  // An existing folder answers its group with no templates listed; the cached entry already holds them.
  if (!hasGroup(group.id)) groups.value = [...groups.value, group]
  selectedGroupId.value = group.id
  selectedTemplateId.value = null
  return true
}

async function deleteGroup(groupId: string) {
  const library = api()
  if (!library) return
  if ((await attempt('Failed to delete group:', () => library.deleteGroup(groupId), failed)) === failed) return
  groups.value = groups.value.filter((group) => group.id !== groupId)
  if (selectedGroupId.value === groupId) clearSelection()
}

async function renameGroup(groupId: string, newName: string) {
  const library = api()
  if (!library) return
  const renamed = await attempt('Failed to rename group:', () => library.renameGroup(groupId, newName), failed)
  if (renamed === failed || !hasGroup(groupId)) return
  announceMove({ groupId, newGroupId: renamed.id })
  // The selection moves first, so the selection rule finds it in the new list.
  if (selectedGroupId.value === groupId) selectedGroupId.value = renamed.id
  groups.value = renameEntry(groups.value, groupId, renamed)
}

async function showGroupInFinder(groupId: string) {
  const library = api()
  if (!library) return
  await attempt('Failed to show group in finder:', () => library.showGroupInFinder(groupId), null)
}

/** Answers whether the template was created and selected. */
async function createTemplate(groupId: string, name: string): Promise<boolean> {
  const library = api()
  if (!library || !hasGroup(groupId)) return false
  const template = await attempt('Failed to create template:', () => library.createTemplate(groupId, name), failed)
  if (template === failed || !hasGroup(groupId)) return false
  replaceGroup(groupId, (group) => ({ ...group, templates: upsert(group.templates, template) }))
  selectedTemplateId.value = template.id
  return true
}

async function deleteTemplate(groupId: string, templateId: string) {
  const library = api()
  if (!library || !hasGroup(groupId)) return
  const answer = await attempt('Failed to delete template:', () => library.deleteTemplate(groupId, templateId), failed)
  if (answer === failed) return
  replaceGroup(groupId, (group) => ({ ...group, templates: group.templates.filter((t) => t.id !== templateId) }))
  if (selectedTemplateId.value === templateId) selectedTemplateId.value = null
}

async function renameTemplate(groupId: string, templateId: string, newName: string) {
  const library = api()
  if (!library || !hasGroup(groupId)) return
  // Named so that the rename's rewrite of the name line can be taken as the holder's own change.
  const over = heldVersion(groupId, templateId)
  const answer = await attempt(
    'Failed to rename template:',
    () => library.renameTemplate(groupId, templateId, newName, over),
    failed,
  )
  if (answer === failed) return
  const { version, ...renamed } = answer
  announceMove({
    groupId,
    templateId,
    newGroupId: groupId,
    newTemplateId: renamed.id,
    newName: renamed.name,
    ...(version !== undefined && over !== undefined ? { version: { over, now: version } } : {}),
  })
  replaceGroup(groupId, (group) => ({ ...group, templates: renameEntry(group.templates, templateId, renamed) }))
  if (selectedTemplateId.value === templateId) selectedTemplateId.value = renamed.id
}

async function showTemplateInFinder(groupId: string, templateId: string) {
  const library = api()
  if (!library) return
  await attempt('Failed to show template in finder:', () => library.showTemplateInFinder(groupId, templateId), null)
}

/** The editor's read: the template with its file's version, or the failure's text. */
export type TemplateRead = { template: Template } | { error: string }

async function getTemplateContent(groupId: string, templateId: string): Promise<TemplateRead | null> {
  const library = api()
  if (!library) return null
  try {
    const template = await library.getTemplate(groupId, templateId, true)
    return template ? { template } : { error: 'The template could not be read' }
  } catch (error) {
    console.error('Failed to get template:', error)
    return { error: String(error) }
  }
}

/**
 * How a save ended: written (with the file's new version when one was named), refused because the file changed on
 * disk since that version (with the version it has now), or failed with the error's text.
 */
export type TemplateSave =
  | { status: 'saved'; version?: string }
  | { status: 'changed'; version: string }
  | { status: 'failed'; error: string }

async function saveTemplate(
  groupId: string,
  templateId: string,
  name: string,
  content: string,
  inputs?: InputsMap | null,
  expectedVersion?: string,
): Promise<TemplateSave> {
  const library = api()
  if (!library) {
    console.error('Failed to save template: API not available')
    return { status: 'failed', error: 'API not available' }
  }
  let answer
  try {
    answer = await library.saveTemplate(groupId, templateId, name, content, inputs, expectedVersion)
  } catch (error) {
    console.error('Failed to save template:', error)
    return { status: 'failed', error: String(error) }
  }
  if (answer && !answer.saved) return { status: 'changed', version: answer.version }
  replaceGroup(groupId, (group) => ({
    ...group,
    templates: group.templates.map((template) =>
      template.id === templateId ? { ...template, name, content, inputs: inputs ?? undefined } : template,
    ),
  }))
  return { status: 'saved', version: answer?.version }
}

function setSearchQuery(query: string) {
  searchQuery.value = query
}

const store = {
  groups,
  selectedGroupId,
  selectedTemplateId,
  searchQuery,
  rootFolder,
  isLoading,
  filteredGroups,
  filteredTemplates,
  selectedGroup,
  selectedTemplate,
  hasRootFolder,
  initialize,
  loadGroups,
  selectRootFolder,
  selectGroup,
  deselectGroup: clearSelection,
  selectTemplate,
  createGroup,
  deleteGroup,
  renameGroup,
  showGroupInFinder,
  createTemplate,
  deleteTemplate,
  renameTemplate,
  showTemplateInFinder,
  getTemplateContent,
  saveTemplate,
  setSearchQuery,
}

export type PromptLibraryStore = typeof store

/** The page's library: the same state for every caller. Called from a component's set-up. */
export function usePromptLibrary(): PromptLibraryStore {
  applySelectionRule()
  // Answering the promise hands a failure to the application's error handler.
  onMounted(() => (!initialized && api() ? initialize() : undefined))
  return store
}
