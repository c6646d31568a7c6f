import { mount } from '@vue/test-utils'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { defineComponent, h } from 'vue'
import type { Group } from '@/bridge'
import { type FakeLibrary, installFakeBridge } from '@/testing/fakeBridge'
import type { PromptLibraryStore } from './usePromptLibrary'

const library = (): Group[] => [
  { id: 'email', name: 'Email', templates: [{ id: 'welcome', name: 'Welcome' }] },
  {
    id: 'work',
    name: 'Work',
    templates: [
      { id: 'team-email', name: 'Team email' },
      { id: 'report', name: 'Report' },
    ],
  },
  { id: 'empty', name: 'Empty', templates: [] },
]

let bridge: FakeLibrary
let errors: ReturnType<typeof vi.spyOn>

// A fresh module per test: the store's state is module-wide.
async function freshStore(): Promise<PromptLibraryStore> {
  vi.resetModules()
  const { usePromptLibrary } = await import('./usePromptLibrary')
  let store!: PromptLibraryStore
  mount(
    defineComponent({
      setup() {
        store = usePromptLibrary()
        return () => h('div')
      },
    }),
    // Stands in for the application's handler, which logs what the mount hook's start-up throws.
    { global: { config: { errorHandler: () => {} } } },
  )
  return store
}

/** A store already holding the library above, as after start-up. */
async function loadedStore(): Promise<PromptLibraryStore> {
  bridge.getRootFolder.mockResolvedValue('/lib')
  bridge.getGroups.mockResolvedValue(library())
  const store = await freshStore()
  await store.initialize()
  return store
}

const ids = (list: { id: string }[]) => list.map((entry) => entry.id)

beforeEach(() => {
  bridge = installFakeBridge()
  errors = vi.spyOn(console, 'error').mockImplementation(() => {})
})

afterEach(() => {
  vi.restoreAllMocks()
  delete window.electronAPI
})

describe('derived values and the selection rule', () => {
  it.each([
    { query: '', group: 'work', groups: ['email', 'work', 'empty'], templates: ['team-email', 'report'], kept: true },
    { query: '  ema ', group: 'work', groups: ['email', 'work'], templates: ['team-email'], kept: true },
    // A group that matches by its name still filters its templates, here down to none.
    { query: 'EMA', group: 'email', groups: ['email', 'work'], templates: [], kept: true },
    { query: 'report', group: 'email', groups: ['work'], templates: [], kept: false },
    { query: 'zzz', group: 'work', groups: [], templates: [], kept: false },
  ])('query "$query" with $group selected', async ({ query, group, groups, templates, kept }) => {
    const store = await loadedStore()
    store.selectGroup(group)
    store.selectTemplate('team-email')
    store.setSearchQuery(query)
    expect(ids(store.filteredGroups.value)).toEqual(groups)
    expect(ids(store.filteredTemplates.value)).toEqual(templates)
    expect(store.selectedGroupId.value).toBe(kept ? group : null)
    expect(store.selectedTemplateId.value).toBe(kept ? 'team-email' : null)
  })

  it('does not restore a selection that a search dropped', async () => {
    const store = await loadedStore()
    store.selectGroup('work')
    store.setSearchQuery('zzz')
    store.setSearchQuery('')
    expect(ids(store.filteredGroups.value)).toEqual(['email', 'work', 'empty'])
    expect(store.selectedGroupId.value).toBeNull()
  })

  it('finds the selected group and template by id, and nothing for unknown ids', async () => {
    const store = await loadedStore()
    store.selectGroup('work')
    store.selectTemplate('report')
    expect(store.selectedGroup.value?.name).toBe('Work')
    expect(store.selectedTemplate.value?.name).toBe('Report')
    store.selectTemplate('gone')
    expect(store.selectedTemplate.value).toBeNull()
    store.deselectGroup()
    expect([store.selectedGroupId.value, store.selectedTemplateId.value]).toEqual([null, null])
    expect(store.filteredTemplates.value).toEqual([])
  })

  it('keeps unsaved work open while a search hides its group, but not once the library has lost the group', async () => {
    const store = await loadedStore()
    const { useUnsavedChanges } = await import('./useUnsavedChanges')
    useUnsavedChanges().setHasUnsavedChanges(true)
    store.selectGroup('work')
    store.selectTemplate('report')
    store.setSearchQuery('zzz')
    expect(ids(store.filteredGroups.value)).toEqual([])
    expect([store.selectedGroupId.value, store.selectedTemplateId.value]).toEqual(['work', 'report'])
    store.setSearchQuery('welcome')
    expect(store.selectedGroupId.value).toBe('work')

    bridge.getGroups.mockResolvedValue(library().filter((group) => group.id !== 'work'))
    await store.loadGroups()
    expect(store.selectedGroupId.value).toBeNull()
  })

  // Saved or discarded, the work kept open no longer holds the search's rule back: its group is hidden.
  it.each([
    ['hidden', 'zzz', [null, null]],
    ['still listed', 'rep', ['work', 'report']],
  ])('applies the rule once the unsaved work is gone, its group %s', async (_, query, selection) => {
    const store = await loadedStore()
    const { useUnsavedChanges } = await import('./useUnsavedChanges')
    const guard = useUnsavedChanges()
    guard.setHasUnsavedChanges(true)
    store.selectGroup('work')
    store.selectTemplate('report')
    store.setSearchQuery(query)
    expect([store.selectedGroupId.value, store.selectedTemplateId.value]).toEqual(['work', 'report'])
    guard.setHasUnsavedChanges(false)
    expect([store.selectedGroupId.value, store.selectedTemplateId.value]).toEqual(selection)
  })

  it('drops the selection when a reload lacks the selected group', async () => {
    const store = await loadedStore()
    store.selectGroup('work')
    bridge.getGroups.mockResolvedValue(library().filter((group) => group.id !== 'work'))
    await store.loadGroups()
    expect(store.selectedGroupId.value).toBeNull()
  })
})

describe('start-up and loading', () => {
  it('reads the root and the groups once, showing the loading state meanwhile', async () => {
    bridge.getRootFolder.mockResolvedValue('/lib')
    bridge.getGroups.mockResolvedValue(library())
    const store = await freshStore()
    // The mount hook has started it; the layout's own call joins the same run.
    expect(store.isLoading.value).toBe(true)
    await store.initialize()
    await store.initialize()
    expect(store.isLoading.value).toBe(false)
    expect(store.rootFolder.value).toBe('/lib')
    expect(ids(store.groups.value)).toEqual(['email', 'work', 'empty'])
    expect(bridge.getRootFolder).toHaveBeenCalledTimes(1)
    expect(bridge.getGroups).toHaveBeenCalledTimes(1)
  })

  it.each([
    { root: null, hasRoot: false },
    { root: '', hasRoot: true },
  ])('with the root $root it loads no groups', async ({ root, hasRoot }) => {
    bridge.getRootFolder.mockResolvedValue(root)
    const store = await freshStore()
    await store.initialize()
    expect(store.hasRootFolder.value).toBe(hasRoot)
    expect(bridge.getGroups).not.toHaveBeenCalled()
  })

  it('lets a failure reach the caller after clearing the loading state, and tries again next time', async () => {
    bridge.getRootFolder.mockResolvedValue('/lib')
    bridge.getGroups.mockRejectedValueOnce('No root folder selected')
    const store = await freshStore()
    await expect(store.initialize()).rejects.toBe('No root folder selected')
    expect(store.isLoading.value).toBe(false)
    bridge.getGroups.mockResolvedValue(library())
    await store.initialize()
    expect(ids(store.groups.value)).toEqual(['email', 'work', 'empty'])
  })

  it('loads the groups of a chosen folder and answers the choice', async () => {
    bridge.getRootFolder.mockResolvedValue(null)
    const store = await freshStore()
    await store.initialize()
    bridge.selectRootFolder.mockResolvedValueOnce(null)
    expect(await store.selectRootFolder()).toBeNull()
    expect(bridge.getGroups).not.toHaveBeenCalled()

    bridge.selectRootFolder.mockResolvedValueOnce('/picked')
    bridge.getGroups.mockResolvedValue(library())
    expect(await store.selectRootFolder()).toBe('/picked')
    expect(store.rootFolder.value).toBe('/picked')
    expect(store.groups.value).toHaveLength(3)

    bridge.selectRootFolder.mockRejectedValueOnce('picker failed')
    await expect(store.selectRootFolder()).rejects.toBe('picker failed')
  })

  it('does nothing without a bridge, and a save then reports it', async () => {
    delete window.electronAPI
    const store = await freshStore()
    await store.initialize()
    await store.createGroup('New')
    expect(store.isLoading.value).toBe(false)
    expect(await store.selectRootFolder()).toBeNull()
    expect(await store.getTemplateContent('work', 'report')).toBeNull()
    expect(await store.saveTemplate('work', 'report', 'Report', 'text')).toEqual({ status: 'failed', error: 'API not available' })
    expect(errors).toHaveBeenCalledWith('Failed to save template: API not available')
  })
})

describe('operations', () => {
  it('creates a group at the end and selects it, keeping one row for an id the list holds', async () => {
    const store = await loadedStore()
    store.selectGroup('work')
    store.selectTemplate('report')
    bridge.createGroup.mockResolvedValueOnce({ id: 'alpha', name: 'alpha', templates: [] })
    await store.createGroup('Alpha')
    expect(ids(store.groups.value)).toEqual(['email', 'work', 'empty', 'alpha'])
    expect([store.selectedGroupId.value, store.selectedTemplateId.value]).toEqual(['alpha', null])

    // An existing folder answers the existing group, with no templates listed.
    bridge.createGroup.mockResolvedValueOnce({ id: 'work', name: 'work', templates: [] })
    await store.createGroup('Work')
    expect(ids(store.groups.value)).toEqual(['email', 'work', 'empty', 'alpha'])
    expect(ids(store.filteredTemplates.value)).toEqual(['team-email', 'report'])
    expect(store.selectedGroupId.value).toBe('work')
  })

  it('renames the selected group and keeps its template selected', async () => {
    const store = await loadedStore()
    store.selectGroup('work')
    store.selectTemplate('report')
    bridge.renameGroup.mockResolvedValueOnce({ id: 'job', name: 'job', templates: library()[1].templates })
    await store.renameGroup('work', 'Job')
    expect(bridge.renameGroup).toHaveBeenCalledWith('work', 'Job')
    expect(ids(store.groups.value)).toEqual(['email', 'job', 'empty'])
    expect([store.selectedGroupId.value, store.selectedTemplateId.value]).toEqual(['job', 'report'])

    // Onto the empty folder of another group: that folder is replaced, and so is its row.
    bridge.renameGroup.mockResolvedValueOnce({ id: 'empty', name: 'empty', templates: [] })
    await store.renameGroup('email', 'Empty')
    expect(ids(store.groups.value)).toEqual(['empty', 'job'])
  })

  it('deletes groups and templates, clearing only the selection they held', async () => {
    const store = await loadedStore()
    store.selectGroup('work')
    store.selectTemplate('report')
    bridge.deleteTemplate.mockResolvedValue(null)
    await store.deleteTemplate('work', 'team-email')
    expect(store.selectedTemplateId.value).toBe('report')
    await store.deleteTemplate('work', 'report')
    expect(ids(store.filteredTemplates.value)).toEqual([])
    expect([store.selectedGroupId.value, store.selectedTemplateId.value]).toEqual(['work', null])

    bridge.deleteGroup.mockResolvedValue(null)
    await store.deleteGroup('email')
    expect(store.selectedGroupId.value).toBe('work')
    await store.deleteGroup('work')
    expect(ids(store.groups.value)).toEqual(['empty'])
    expect(store.selectedGroupId.value).toBeNull()
  })

  it('creates and renames templates in their group, selecting the answered id', async () => {
    const store = await loadedStore()
    store.selectGroup('work')
    bridge.createTemplate.mockResolvedValueOnce({ id: 'draft', name: 'Draft' })
    await store.createTemplate('work', 'Draft')
    expect(ids(store.filteredTemplates.value)).toEqual(['team-email', 'report', 'draft'])
    expect(store.selectedTemplateId.value).toBe('draft')

    bridge.createTemplate.mockResolvedValueOnce({ id: 'report', name: 'Report' })
    await store.createTemplate('work', 'Report')
    expect(ids(store.filteredTemplates.value)).toEqual(['team-email', 'report', 'draft'])

    bridge.renameTemplate.mockResolvedValueOnce({ id: 'final', name: 'Final' })
    store.selectTemplate('draft')
    await store.renameTemplate('work', 'draft', 'Final')
    expect(store.filteredTemplates.value.map((t) => t.name)).toEqual(['Team email', 'Report', 'Final'])
    expect(store.selectedTemplateId.value).toBe('final')
  })

  it('tells the listeners where a rename moved a template, before the selection follows', async () => {
    const store = await loadedStore()
    const { movedTemplate, onLibraryMove } = await import('./usePromptLibrary')
    store.selectGroup('work')
    store.selectTemplate('report')
    const seen: unknown[] = []
    onLibraryMove((move) => seen.push([movedTemplate(move, 'work', 'report'), store.selectedGroupId.value]))
    bridge.renameGroup.mockResolvedValueOnce({ id: 'job', name: 'job', templates: library()[1].templates })
    await store.renameGroup('work', 'Job')
    bridge.renameTemplate.mockResolvedValueOnce({ id: 'summary', name: 'Summary' })
    await store.renameTemplate('job', 'report', 'Summary')
    bridge.renameTemplate.mockRejectedValueOnce('File exists')
    await store.renameTemplate('job', 'summary', 'Team email')
    expect(seen).toEqual([
      [{ groupId: 'job', templateId: 'report', name: undefined }, 'work'],
      // Not the template asked about any more: it is in "job" now.
      [null, 'job'],
    ])
  })

  it.each([
    ['its group', { groupId: 'work', newGroupId: 'job' }, { groupId: 'job', templateId: 'report' }],
    ['another group', { groupId: 'email', newGroupId: 'mail' }, null],
    ['it', { groupId: 'work', templateId: 'report', newGroupId: 'work', newTemplateId: 'sum', newName: 'Sum' }, { groupId: 'work', templateId: 'sum', name: 'Sum' }],
    ['it, to its own id', { groupId: 'work', templateId: 'report', newGroupId: 'work', newTemplateId: 'report', newName: 'REPORT' }, { groupId: 'work', templateId: 'report', name: 'REPORT' }],
    ['another template', { groupId: 'work', templateId: 'team-email', newGroupId: 'work', newTemplateId: 'te' }, null],
  ])('where a rename of %s puts the template work/report', async (_, move, where) => {
    const { movedTemplate } = await import('./usePromptLibrary')
    expect(movedTemplate(move, 'work', 'report')).toEqual(where)
  })

  it('sends no template command for a group the list does not hold', async () => {
    const store = await loadedStore()
    await store.createTemplate('gone', 'Draft')
    await store.deleteTemplate('gone', 'draft')
    await store.renameTemplate('gone', 'draft', 'X')
    expect(bridge.createTemplate).not.toHaveBeenCalled()
    expect(bridge.deleteTemplate).not.toHaveBeenCalled()
    expect(bridge.renameTemplate).not.toHaveBeenCalled()
  })

  it('saves a template into its cached entry and reads one back with its version', async () => {
    const store = await loadedStore()
    bridge.saveTemplate.mockResolvedValueOnce(null)
    const inputs = new Map([['topic', { type: 'string' }]])
    expect(await store.saveTemplate('work', 'report', 'Weekly report', 'Body', inputs)).toEqual({ status: 'saved' })
    expect(bridge.saveTemplate).toHaveBeenCalledWith('work', 'report', 'Weekly report', 'Body', inputs, undefined)
    expect(store.groups.value[1].templates[1]).toEqual({ id: 'report', name: 'Weekly report', content: 'Body', inputs })

    const read = { id: 'report', name: 'Weekly report', content: 'Body', version: 'v1' }
    bridge.getTemplate.mockResolvedValueOnce(read)
    expect(await store.getTemplateContent('work', 'report')).toEqual({ template: read })
    expect(bridge.getTemplate).toHaveBeenLastCalledWith('work', 'report', true)
    bridge.getTemplate.mockRejectedValueOnce('No such file or directory (os error 2)')
    expect(await store.getTemplateContent('work', 'report')).toEqual({ error: 'No such file or directory (os error 2)' })
  })

  it('answers a save against a version as written or as refused, and caches only what was written', async () => {
    const store = await loadedStore()
    const before = store.groups.value
    bridge.saveTemplate.mockResolvedValueOnce({ saved: false, version: 'theirs' })
    expect(await store.saveTemplate('work', 'report', 'Mine', 'Mine', null, 'v1')).toEqual({ status: 'changed', version: 'theirs' })
    expect(store.groups.value).toBe(before)
    bridge.saveTemplate.mockResolvedValueOnce({ saved: true, version: 'v2' })
    expect(await store.saveTemplate('work', 'report', 'Mine', 'Mine', null, 'theirs')).toEqual({ status: 'saved', version: 'v2' })
    expect(bridge.saveTemplate).toHaveBeenLastCalledWith('work', 'report', 'Mine', 'Mine', null, 'theirs')
    expect(store.groups.value[1].templates[1]).toMatchObject({ id: 'report', name: 'Mine', content: 'Mine' })
  })

  it.each([
    { text: 'Failed to create group:', run: (s: PromptLibraryStore) => s.createGroup('New') },
    { text: 'Failed to delete group:', run: (s: PromptLibraryStore) => s.deleteGroup('work') },
    { text: 'Failed to rename group:', run: (s: PromptLibraryStore) => s.renameGroup('work', 'Job') },
    { text: 'Failed to show group in finder:', run: (s: PromptLibraryStore) => s.showGroupInFinder('work') },
    { text: 'Failed to create template:', run: (s: PromptLibraryStore) => s.createTemplate('work', 'New') },
    { text: 'Failed to delete template:', run: (s: PromptLibraryStore) => s.deleteTemplate('work', 'report') },
    { text: 'Failed to rename template:', run: (s: PromptLibraryStore) => s.renameTemplate('work', 'report', 'X') },
    { text: 'Failed to show template in finder:', run: (s: PromptLibraryStore) => s.showTemplateInFinder('work', 'report') },
    { text: 'Failed to get template:', run: (s: PromptLibraryStore) => s.getTemplateContent('work', 'report') },
    { text: 'Failed to save template:', run: (s: PromptLibraryStore) => s.saveTemplate('work', 'report', 'X', 'Y') },
  ])('logs "$text" and changes nothing when the command fails', async ({ text, run }) => {
    const store = await loadedStore()
    store.selectGroup('work')
    store.selectTemplate('report')
    const before = store.groups.value
    const answer = await run(store)
    // The editor's read and save answer the failure's text; the others nothing.
    expect(answer === undefined || answer === null || answer === false || (typeof answer === 'object' && 'error' in answer)).toBe(true)
    expect(errors).toHaveBeenCalledWith(text, expect.stringMatching(/is not faked$/))
    expect(store.groups.value).toBe(before)
    expect([store.selectedGroupId.value, store.selectedTemplateId.value]).toEqual(['work', 'report'])
  })
})
