import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { reactive } from 'vue'
import type { Instance } from '@/bridge/records'
import { mapOf } from '@/testing/maps'
import { type FakeLibrary, installFakeBridge } from '@/testing/fakeBridge'
import { useInstances } from './useInstances'

function instance(id: string, extra: Partial<Instance> = {}): Instance {
  return { id, name: id, content: 'text', inputs: new Map(), values: new Map(), ...extra }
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
  delete window.electronAPI
  vi.restoreAllMocks()
})

describe('loadInstances', () => {
  it('applies the answer and shows loading while it runs', async () => {
    const store = useInstances()
    const pending = store.loadInstances('g', 't')
    expect(store.isLoading.value).toBe(true)
    await pending
    expect(api.getInstances).toHaveBeenCalledWith('g', 't')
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
    const pending = store.createInstance('g', 't', ' Name ', 'about', 'body', inputs, values)
    ;(values.get('tags') as string[]).push('changed later')
    expect(store.isSaving.value).toBe(true)
    await vi.waitFor(() => expect(api.getInstances).toHaveBeenCalled())
    expect(store.isSaving.value).toBe(true)
    list.resolve([instance('new')])
    expect(await pending).toEqual(instance('new'))

    const sent = api.createInstance.mock.calls[0]
    expect(sent).toEqual(['g', 't', ' Name ', 'about', 'body', mapOf({ topic: { type: 'string', default: 'x' } }), mapOf({ topic: 'cats', tags: ['a'] })])
    expect(sent[6]).not.toBe(values)
    expect(store.currentInstance.value?.id).toBe('new')
    expect(store.instances.value.map((i) => i.id)).toEqual(['new'])
    expect(store.isSaving.value).toBe(false)
  })

  it('logs a failure, answers none and leaves nothing current', async () => {
    api.createInstance.mockRejectedValueOnce('Invalid path: Dangerous characters detected')
    const store = useInstances()
    expect(await store.createInstance('g', 't', 'n', '', 'c', new Map(), new Map())).toBeNull()
    expect(logged).toHaveBeenCalledWith('Failed to create instance:', 'Invalid path: Dangerous characters detected')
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
      store.selectInstance(instance('v', { createdAt: '2024-01-01T00:00:00.000Z', description: 'old' }))
      const values = mapOf({ topic: 'dogs' })
      const inputs = mapOf({ topic: { type: 'string' } })
      expect(await store.saveInstance('g', 't', 'v', 'Renamed', 'new', 'body', inputs, values)).toBe(true)
      expect(api.saveInstance).toHaveBeenCalledWith('g', 't', 'v', 'Renamed', 'new', 'body', inputs, values)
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
      })
      expect(api.getInstances).toHaveBeenCalledWith('g', 't')
    } finally {
      vi.useRealTimers()
    }
  })

  it('leaves another current variation alone', async () => {
    const store = useInstances()
    const other = instance('other')
    store.selectInstance(other)
    await store.saveInstance('g', 't', 'v', 'n', '', 'c', new Map(), new Map())
    expect(store.currentInstance.value).toBe(other)
  })

  it('logs a failure and answers false', async () => {
    api.saveInstance.mockRejectedValueOnce('disk full (os error 28)')
    const store = useInstances()
    const current = instance('v')
    store.selectInstance(current)
    expect(await store.saveInstance('g', 't', 'v', 'n', '', 'c', new Map(), new Map())).toBe(false)
    expect(logged).toHaveBeenCalledWith('Failed to save instance:', 'disk full (os error 28)')
    expect(store.currentInstance.value).toBe(current)
    expect(store.isSaving.value).toBe(false)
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
