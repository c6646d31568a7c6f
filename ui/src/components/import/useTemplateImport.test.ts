import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { effectScope, ref } from 'vue'
import { flushPromises } from '@vue/test-utils'
import type { ElectronAPI, Group, ParsedTemplate, Template } from '@/bridge'
import { NEW_GROUP, useTemplateImport } from './useTemplateImport'

const fetchTemplateFromUrl = vi.fn<(url: string) => Promise<ParsedTemplate>>()
const createGroup = vi.fn<(name: string) => Promise<Group>>()
const importTemplate = vi.fn<(...args: unknown[]) => Promise<Template>>()
const imported = vi.fn()

const parsed: ParsedTemplate = { name: 'Code Review', content: 'Review {{ code }}', inputs: new Map([['code', { type: 'textarea' }]]) }

// Resolves when the test says so, to put answers in any order.
function deferred<T>() {
  let resolve!: (value: T) => void
  let reject!: (reason: unknown) => void
  const promise = new Promise<T>((res, rej) => ((resolve = res), (reject = rej)))
  return { promise, resolve, reject }
}

let scope: ReturnType<typeof effectScope>

async function openDialog(groupIds: string[] = ['work', 'home'], address = 'https://127.0.0.1/a.md') {
  const open = ref(true)
  const url = ref(address)
  const groups = ref(groupIds)
  scope = effectScope()
  const state = scope.run(() =>
    useTemplateImport({ open: () => open.value, url: () => url.value, groupIds: () => groups.value }, imported),
  )!
  await flushPromises()
  return { state, open, url }
}

beforeEach(() => {
  fetchTemplateFromUrl.mockReset().mockResolvedValue(parsed)
  createGroup.mockReset().mockImplementation(async (name) => ({ id: name.toLowerCase(), name, templates: [] }))
  importTemplate.mockReset().mockResolvedValue({ id: 'code-review', name: 'Code Review' })
  imported.mockReset()
  window.electronAPI = {
    promptLibrary: { fetchTemplateFromUrl, createGroup, importTemplate },
  } as unknown as ElectronAPI
})

afterEach(() => {
  scope?.stop()
  delete window.electronAPI
})

describe('fetching', () => {
  it('shows the fetched template with the first group preselected', async () => {
    const { state } = await openDialog()
    expect(fetchTemplateFromUrl).toHaveBeenCalledWith('https://127.0.0.1/a.md')
    expect(state.phase.value).toBe('preview')
    expect(state.templateName.value).toBe('Code Review')
    expect(state.groupChoice.value).toBe('work')
    expect(state.canImport.value).toBe(true)
  })

  it('does nothing while closed or without a link', async () => {
    const open = ref(false)
    const url = ref('https://127.0.0.1/a.md')
    scope = effectScope()
    scope.run(() => useTemplateImport({ open: () => open.value, url: () => url.value, groupIds: () => [] }, imported))
    url.value = ''
    open.value = true
    await flushPromises()
    expect(fetchTemplateFromUrl).not.toHaveBeenCalled()
  })

  it.each([
    ['the back end text', 'Template file exceeds 1MB size limit', 'Template file exceeds 1MB size limit'],
    ['a status text', 'Failed to fetch template: 404 Not Found', 'Failed to fetch template: 404 Not Found'],
    ['an error object', new Error('network down'), 'network down'],
    ['an empty text', '', 'Failed to fetch template'],
    ['no text at all', { code: 7 }, 'Failed to fetch template'],
  ])('shows %s on failure', async (_, failure, shown) => {
    fetchTemplateFromUrl.mockRejectedValueOnce(failure)
    const { state } = await openDialog()
    expect(state.phase.value).toBe('error')
    expect(state.errorText.value).toBe(shown)
  })

  it('keeps no template data after a failure, and Try Again fetches the same link with the group choice kept', async () => {
    const { state, url } = await openDialog()
    state.groupChoice.value = 'home'
    fetchTemplateFromUrl.mockRejectedValueOnce('Failed to fetch template: 503 Service Unavailable')
    state.tryAgain()
    await flushPromises()
    expect(state.phase.value).toBe('error')
    expect([state.templateName.value, state.content.value]).toEqual(['', ''])

    state.tryAgain()
    expect(state.phase.value).toBe('loading')
    expect(state.errorText.value).toBe('')
    await flushPromises()
    expect(fetchTemplateFromUrl).toHaveBeenLastCalledWith(url.value)
    expect(fetchTemplateFromUrl).toHaveBeenCalledTimes(3)
    expect(state.phase.value).toBe('preview')
    expect(state.groupChoice.value).toBe('home')
  })

  it('starts over for a new link, dropping the edits and any late answer for the old link', async () => {
    const { state, url } = await openDialog()
    state.templateName.value = 'edited'
    state.groupChoice.value = NEW_GROUP
    state.newGroupName.value = 'Mine'

    const first = deferred<ParsedTemplate>()
    const second = deferred<ParsedTemplate>()
    fetchTemplateFromUrl.mockReturnValueOnce(first.promise).mockReturnValueOnce(second.promise)
    url.value = 'https://127.0.0.1/first.md'
    await flushPromises()
    url.value = 'https://127.0.0.1/second.md'
    await flushPromises()
    expect(state.phase.value).toBe('loading')
    expect([state.groupChoice.value, state.newGroupName.value]).toEqual(['work', ''])

    second.resolve({ name: 'Second', content: 'two' })
    await flushPromises()
    first.resolve({ name: 'First', content: 'one' })
    await flushPromises()
    expect([state.phase.value, state.templateName.value, state.content.value]).toEqual(['preview', 'Second', 'two'])

    // A late failure for a replaced link is dropped as well.
    const third = deferred<ParsedTemplate>()
    fetchTemplateFromUrl.mockReturnValueOnce(third.promise)
    url.value = 'https://127.0.0.1/third.md'
    await flushPromises()
    url.value = 'https://127.0.0.1/second.md'
    await flushPromises()
    third.reject('Failed to fetch template: 404 Not Found')
    await flushPromises()
    expect([state.phase.value, state.errorText.value]).toEqual(['preview', ''])
  })

  it('previews the first 2000 UTF-16 code units and imports the whole text', async () => {
    // An odd start puts the cut inside a surrogate pair; the preview still holds exactly 2000 units.
    const content = `x${'😀'.repeat(1500)}`
    fetchTemplateFromUrl.mockResolvedValueOnce({ name: 'Faces', content })
    const { state } = await openDialog()
    expect(state.preview.value.length).toBe(2000)
    expect(content.startsWith(state.preview.value)).toBe(true)
    await state.importTemplate()
    expect(importTemplate).toHaveBeenCalledWith('work', 'Faces', content, undefined)
  })
})

describe('the group choice', () => {
  it('switches to a new group and back, keeping the typed name', async () => {
    const { state } = await openDialog()
    state.groupChoice.value = NEW_GROUP
    expect([state.creatingNewGroup.value, state.selectedGroupId.value, state.groupChoice.value]).toEqual([
      true,
      '',
      NEW_GROUP,
    ])
    state.newGroupName.value = 'Drafts'
    state.groupChoice.value = 'home'
    expect([state.creatingNewGroup.value, state.groupChoice.value, state.newGroupName.value]).toEqual([
      false,
      'home',
      'Drafts',
    ])
  })

  it('without groups allows Import only for a new group with a name that is not blank', async () => {
    const { state } = await openDialog([])
    expect([state.groupChoice.value, state.canImport.value]).toEqual(['', false])
    state.groupChoice.value = NEW_GROUP
    expect(state.canImport.value).toBe(false)
    state.newGroupName.value = '   '
    expect(state.canImport.value).toBe(false)
    state.newGroupName.value = ' Drafts '
    expect(state.canImport.value).toBe(true)
  })
})

describe('importing', () => {
  it('stores the template in the chosen group with the name as typed', async () => {
    const { state } = await openDialog()
    state.groupChoice.value = 'home'
    state.templateName.value = '  Spaced Name '
    await state.importTemplate()
    expect(createGroup).not.toHaveBeenCalled()
    expect(importTemplate).toHaveBeenCalledWith('home', '  Spaced Name ', parsed.content, parsed.inputs)
    expect(imported).toHaveBeenCalledWith('home', 'code-review')
  })

  it('creates the new group under its trimmed name and imports into the answered id', async () => {
    const { state } = await openDialog()
    state.groupChoice.value = NEW_GROUP
    state.newGroupName.value = '  Drafts  '
    await state.importTemplate()
    expect(createGroup).toHaveBeenCalledWith('Drafts')
    expect(importTemplate).toHaveBeenCalledWith('drafts', 'Code Review', parsed.content, parsed.inputs)
    expect(imported).toHaveBeenCalledWith('drafts', 'code-review')
  })

  it('disables Import while an import runs', async () => {
    const { state } = await openDialog()
    const answer = deferred<Template>()
    importTemplate.mockReturnValueOnce(answer.promise)
    const running = state.importTemplate()
    expect([state.importing.value, state.canImport.value]).toEqual([true, false])
    answer.resolve({ id: 'code-review', name: 'Code Review' })
    await running
    expect(state.importing.value).toBe(false)
  })

  it('asks for a group when none is chosen, and creates nothing', async () => {
    const { state } = await openDialog([])
    state.groupChoice.value = NEW_GROUP
    state.newGroupName.value = ' '
    await state.importTemplate()
    expect(state.errorText.value).toBe('Please select or create a group')
    expect(createGroup).not.toHaveBeenCalled()
    expect(importTemplate).not.toHaveBeenCalled()
    expect([state.phase.value, state.importing.value]).toEqual(['preview', false])
  })

  it.each([
    ['create_group', createGroup, 'Invalid path: Dangerous characters detected', 'Invalid path: Dangerous characters detected'],
    ['create_group', createGroup, undefined, 'Failed to import template'],
    ['import_template', importTemplate, 'No root folder selected', 'No root folder selected'],
    ['import_template', importTemplate, new Error(''), 'Failed to import template'],
  ])('shows a failure of %s under the group choice', async (_, command, failure, shown) => {
    const { state } = await openDialog()
    state.groupChoice.value = NEW_GROUP
    state.newGroupName.value = 'Drafts'
    ;(command as typeof createGroup).mockRejectedValueOnce(failure)
    await state.importTemplate()
    expect([state.phase.value, state.errorText.value, state.importing.value]).toEqual(['preview', shown, false])
    expect(imported).not.toHaveBeenCalled()
    if (command === createGroup) expect(importTemplate).not.toHaveBeenCalled()
  })

  it('imports again into the group a failed attempt created', async () => {
    const { state } = await openDialog()
    state.groupChoice.value = NEW_GROUP
    state.newGroupName.value = 'Drafts'
    importTemplate.mockRejectedValueOnce('Permission denied (os error 13)')
    await state.importTemplate()
    await state.importTemplate()
    expect(createGroup).toHaveBeenCalledTimes(2)
    expect(importTemplate).toHaveBeenLastCalledWith('drafts', 'Code Review', parsed.content, parsed.inputs)
    expect(imported).toHaveBeenCalledWith('drafts', 'code-review')
  })
})
