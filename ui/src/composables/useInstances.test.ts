import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { reactive } from 'vue'
import type { Instance } from '@/bridge/records'
import { mapOf } from '@/testing/maps'
import { type FakeLibrary, installFakeBridge } from '@/testing/fakeBridge'
import { type InstanceDraft, useInstances } from './useInstances'
import { type ConflictAnswer, useSaveProblem } from './useSaveProblem'

function instance(id: string, extra: Partial<Instance> = {}): Instance {
  return { id, name: id, content: 'text', inputs: new Map(), values: new Map(), ...extra }
}

function draft(extra: Partial<InstanceDraft> = {}): InstanceDraft {
  return { groupId: 'g', templateId: 't', name: 'n', description: '', content: 'c', inputs: new Map(), values: new Map(), ...extra }
}

function deferred<T>() {
  let resolve!: (value: T) => void
  let reject!: (error: unknown) => void
  const promise = new Promise<T>((res, rej) => {
    resolve = res
    reject = rej
  })
  return { promise, resolve, reject }
}

let api: FakeLibrary
let logged: ReturnType<typeof vi.spyOn>

beforeEach(() => {
  api = installFakeBridge()
  api.getInstances.mockResolvedValue([instance('b'), instance('a')])
  api.createInstance.mockResolvedValue(instance('new'))
  api.saveInstance.mockResolvedValue(null)
  api.deleteInstance.mockResolvedValue(null)
  logged = vi.spyOn(console, 'error').mockImplementation(() => {})
})

afterEach(() => {
  useSaveProblem().settle('cancel')
  delete window.electronAPI
  vi.restoreAllMocks()
})

describe('loadInstances', () => {
  it('applies the answer and shows loading while it runs', async () => {
    const store = useInstances()
    const pending = store.loadInstances('g', 't')
    expect(store.isLoading.value).toBe(true)
    await pending
    expect(api.getInstances).toHaveBeenCalledWith('g', 't', true)
    expect(store.instances.value.map((i) => i.id)).toEqual(['b', 'a'])
    expect(store.isLoading.value).toBe(false)
  })

  it('logs a failure and shows an empty list', async () => {
    const store = useInstances()
    await store.loadInstances('g', 't')
    api.getInstances.mockRejectedValueOnce('No root folder selected')
    await store.loadInstances('g', 't')
    expect(store.instances.value).toEqual([])
    expect(logged).toHaveBeenCalledWith('Failed to load instances:', 'No root folder selected')
  })

  it('drops a list that arrives after a newer load was started', async () => {
    const slow = deferred<Instance[]>()
    const fast = deferred<Instance[]>()
    api.getInstances.mockReturnValueOnce(slow.promise).mockReturnValueOnce(fast.promise)
    const store = useInstances()
    const first = store.loadInstances('g', 'old')
    const second = store.loadInstances('g', 'new')
    fast.resolve([instance('from-new')])
    await second
    slow.resolve([instance('from-old')])
    await first
    expect(store.instances.value.map((i) => i.id)).toEqual(['from-new'])
    expect(store.isLoading.value).toBe(false)
  })

  it('keeps loading shown while the newer load is still out', async () => {
    const slow = deferred<Instance[]>()
    api.getInstances.mockResolvedValueOnce([instance('stale')]).mockReturnValueOnce(slow.promise)
    const store = useInstances()
    const first = store.loadInstances('g', 'old')
    const second = store.loadInstances('g', 'new')
    await first
    expect(store.isLoading.value).toBe(true)
    expect(store.instances.value).toEqual([])
    slow.reject('gone')
    await second
    expect(store.isLoading.value).toBe(false)
  })
})

describe('createInstance', () => {
  it('sends copies, reloads, makes the answer current and is saving until the list is back', async () => {
    const list = deferred<Instance[]>()
    api.getInstances.mockReturnValueOnce(list.promise)
    const inputs = reactive(mapOf({ topic: { type: 'string', default: 'x' } }))
    const values = reactive(mapOf<string | string[]>({ topic: 'cats', tags: ['a'] }))
    const store = useInstances()
    const pending = store.createInstance(draft({ name: ' Name ', description: 'about', content: 'body', inputs, values }))
    ;(values.get('tags') as string[]).push('changed later')
    expect(store.isSaving.value).toBe(true)
    await vi.waitFor(() => expect(api.getInstances).toHaveBeenCalled())
    expect(store.isSaving.value).toBe(true)
    list.resolve([instance('new')])
    expect(await pending).toEqual(instance('new'))

    const sent = api.createInstance.mock.calls[0]
    expect(sent).toEqual(['g', 't', ' Name ', 'about', 'body', mapOf({ topic: { type: 'string', default: 'x' } }), mapOf({ topic: 'cats', tags: ['a'] }), true])
    expect(sent[6]).not.toBe(values)
    expect(store.currentInstance.value?.id).toBe('new')
    expect(store.instances.value.map((i) => i.id)).toEqual(['new'])
    expect(store.isSaving.value).toBe(false)
  })

  it('logs a failure, shows it, answers none and leaves nothing current', async () => {
    api.createInstance.mockRejectedValueOnce('Invalid path: Dangerous characters detected')
    const store = useInstances()
    expect(await store.createInstance(draft())).toBeNull()
    expect(logged).toHaveBeenCalledWith('Failed to create instance:', 'Invalid path: Dangerous characters detected')
    expect(useSaveProblem().problem.value).toEqual({
      kind: 'failure',
      subject: 'the variation "n"',
      error: 'Invalid path: Dangerous characters detected',
    })
    expect(store.currentInstance.value).toBeNull()
    expect(api.getInstances).not.toHaveBeenCalled()
    expect(store.isSaving.value).toBe(false)
  })
})

describe('saveInstance', () => {
  it('updates the current variation it saved, with the time of the save', async () => {
    vi.useFakeTimers({ toFake: ['Date'] })
    vi.setSystemTime(new Date('2025-01-31T08:05:09.042Z'))
    try {
      const store = useInstances()
      store.selectInstance(instance('v', { createdAt: '2024-01-01T00:00:00.000Z', description: 'old', version: 'v1' }))
      api.saveInstance.mockResolvedValueOnce({ saved: true, version: 'v2' })
      const values = mapOf({ topic: 'dogs' })
      const inputs = mapOf({ topic: { type: 'string' } })
      expect(await store.saveInstance('v', draft({ name: 'Renamed', description: 'new', content: 'body', inputs, values }))).toBe('saved')
      expect(api.saveInstance).toHaveBeenCalledWith('g', 't', 'v', 'Renamed', 'new', 'body', inputs, values, 'v1')
      expect(api.saveInstance.mock.calls[0][7]).not.toBe(values)
      expect(store.currentInstance.value).toEqual({
        id: 'v',
        name: 'Renamed',
        description: 'new',
        content: 'body',
        inputs,
        values,
        createdAt: '2024-01-01T00:00:00.000Z',
        updatedAt: '2025-01-31T08:05:09.042Z',
        version: 'v2',
      })
      expect(api.getInstances).toHaveBeenCalledWith('g', 't', true)
    } finally {
      vi.useRealTimers()
    }
  })

  it('leaves another current variation alone', async () => {
    const store = useInstances()
    const other = instance('other')
    store.selectInstance(other)
    await store.saveInstance('v', draft())
    // The version it holds is its own, not the saved file's.
    expect(api.saveInstance.mock.calls[0][8]).toBeUndefined()
    expect(store.currentInstance.value).toBe(other)
  })

  it('logs a failure, shows it and keeps the variation as it was', async () => {
    api.saveInstance.mockRejectedValueOnce('No space left on device (os error 28)')
    const store = useInstances()
    const current = instance('v')
    store.selectInstance(current)
    expect(await store.saveInstance('v', draft())).toBe('unsaved')
    expect(logged).toHaveBeenCalledWith('Failed to save instance:', 'No space left on device (os error 28)')
    expect(useSaveProblem().problem.value).toMatchObject({ kind: 'failure', error: 'No space left on device (os error 28)' })
    expect(store.currentInstance.value).toBe(current)
    expect(store.isSaving.value).toBe(false)
  })

  // The file changed on disk since it was read: each answer to the question, what is sent and what becomes current.
  it.each<[ConflictAnswer, string, string[]]>([
    ['overwrite', 'saved', ['v1', 'theirs']],
    ['load', 'loaded', ['v1']],
    ['cancel', 'unsaved', ['v1']],
  ])('asks on a changed file; %s answers %s', async (choice, outcome, sentVersions) => {
    const store = useInstances()
    const mine = instance('v', { version: 'v1' })
    const theirs = instance('v', { values: mapOf({ topic: 'theirs' }), version: 'theirs' })
    store.selectInstance(mine)
    api.saveInstance
      .mockResolvedValueOnce({ saved: false, version: 'theirs' })
      .mockResolvedValueOnce({ saved: true, version: 'v2' })
    api.getInstance.mockResolvedValueOnce(theirs)
    const saving = store.saveInstance('v', draft({ values: mapOf({ topic: 'mine' }) }))
    await vi.waitFor(() => expect(useSaveProblem().problem.value).toEqual({ kind: 'conflict', subject: 'the variation "n"' }))
    expect(store.isSaving.value).toBe(true)
    useSaveProblem().settle(choice)
    expect(await saving).toBe(outcome)
    expect(api.saveInstance.mock.calls.map((call) => call[8])).toEqual(sentVersions)
    const current = store.currentInstance.value
    if (choice === 'overwrite') expect(current).toMatchObject({ values: mapOf({ topic: 'mine' }), version: 'v2' })
    if (choice === 'load') expect(current).toBe(theirs)
    if (choice === 'cancel') expect(current).toBe(mine)
  })

  it('keeps the edits when the file to load is gone', async () => {
    const store = useInstances()
    store.selectInstance(instance('v', { version: 'v1' }))
    api.saveInstance.mockResolvedValueOnce({ saved: false, version: 'theirs' })
    api.getInstance.mockRejectedValueOnce('No such file or directory (os error 2)')
    const saving = store.saveInstance('v', draft())
    await vi.waitFor(() => expect(useSaveProblem().problem.value?.kind).toBe('conflict'))
    useSaveProblem().settle('load')
    expect(await saving).toBe('unsaved')
    expect(useSaveProblem().problem.value).toMatchObject({ kind: 'failure', error: 'No such file or directory (os error 2)' })
  })
})

describe('deleteInstance', () => {
  it('reloads and clears the current variation when it is the one deleted', async () => {
    const store = useInstances()
    store.selectInstance(instance('a'))
    expect(await store.deleteInstance('g', 't', 'a')).toBe(true)
    expect(api.deleteInstance).toHaveBeenCalledWith('g', 't', 'a')
    expect(store.currentInstance.value).toBeNull()
    expect(store.instances.value).toHaveLength(2)
  })

  it('keeps another current variation', async () => {
    const store = useInstances()
    store.selectInstance(instance('b'))
    await store.deleteInstance('g', 't', 'a')
    expect(store.currentInstance.value?.id).toBe('b')
  })

  it('logs a failure and keeps the list as it was', async () => {
    const store = useInstances()
    await store.loadInstances('g', 't')
    api.deleteInstance.mockRejectedValueOnce('No such file or directory (os error 2)')
    expect(await store.deleteInstance('g', 't', 'a')).toBe(false)
    expect(logged).toHaveBeenCalledWith('Failed to delete instance:', 'No such file or directory (os error 2)')
    expect(store.instances.value.map((i) => i.id)).toEqual(['b', 'a'])
    expect(api.getInstances).toHaveBeenCalledTimes(1)
  })
})
