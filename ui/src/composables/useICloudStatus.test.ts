import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import type { ElectronAPI, ICloudStatus } from '@/bridge'

const checkICloudStatus = vi.fn<(folderPath?: string | null) => Promise<ICloudStatus>>()
const forceICloudSync = vi.fn<(folderPath?: string | null) => Promise<number>>()

// The state lives at module level, so each test loads a fresh copy of the module.
async function load() {
  vi.resetModules()
  return (await import('./useICloudStatus')).useICloudStatus
}

const status = (inIcloud: boolean, syncing: boolean, pendingItems: number) => ({ inIcloud, syncing, pendingItems })

beforeEach(() => {
  vi.useFakeTimers()
  checkICloudStatus.mockReset().mockResolvedValue(status(true, true, 2))
  forceICloudSync.mockReset().mockResolvedValue(2)
  window.electronAPI = { promptLibrary: { checkICloudStatus, forceICloudSync } } as unknown as ElectronAPI
})

afterEach(() => {
  vi.useRealTimers()
  delete window.electronAPI
})

describe('useICloudStatus', () => {
  it('queries at once and every 5000 ms, with one poll however many users there are', async () => {
    const useICloudStatus = await load()
    const { inICloud, syncing, pendingItems } = useICloudStatus()
    useICloudStatus()
    expect(checkICloudStatus).toHaveBeenCalledOnce()
    expect(checkICloudStatus).toHaveBeenCalledWith()
    await vi.advanceTimersByTimeAsync(0)
    expect([inICloud.value, syncing.value, pendingItems.value]).toEqual([true, true, 2])

    await vi.advanceTimersByTimeAsync(4999)
    expect(checkICloudStatus).toHaveBeenCalledOnce()
    await vi.advanceTimersByTimeAsync(1)
    expect(checkICloudStatus).toHaveBeenCalledTimes(2)
    await vi.advanceTimersByTimeAsync(10000)
    expect(checkICloudStatus).toHaveBeenCalledTimes(4)
  })

  it('keeps the last state when a query fails', async () => {
    const useICloudStatus = await load()
    const { pendingItems } = useICloudStatus()
    await vi.advanceTimersByTimeAsync(0)
    checkICloudStatus.mockRejectedValueOnce('walk failed')
    await vi.advanceTimersByTimeAsync(5000)
    expect(pendingItems.value).toBe(2)
  })

  it('forces a download once at a time, then refreshes', async () => {
    const useICloudStatus = await load()
    const { isForcing, syncing, pendingItems, forceSync } = useICloudStatus()
    await vi.advanceTimersByTimeAsync(0)
    let finish!: (count: number) => void
    forceICloudSync.mockReturnValueOnce(new Promise((resolve) => (finish = resolve)))
    checkICloudStatus.mockResolvedValue(status(true, false, 0))

    const running = forceSync()
    expect(isForcing.value).toBe(true)
    await forceSync()
    expect(forceICloudSync).toHaveBeenCalledOnce()
    expect(forceICloudSync).toHaveBeenCalledWith()
    expect(checkICloudStatus).toHaveBeenCalledOnce()

    finish(2)
    await running
    expect(checkICloudStatus).toHaveBeenCalledTimes(2)
    expect([isForcing.value, syncing.value, pendingItems.value]).toEqual([false, false, 0])
  })

  it('passes a failed download on without refreshing, and is ready again', async () => {
    const useICloudStatus = await load()
    const { isForcing, forceSync } = useICloudStatus()
    forceICloudSync.mockRejectedValueOnce('no channel')
    await expect(forceSync()).rejects.toBe('no channel')
    expect(isForcing.value).toBe(false)
    expect(checkICloudStatus).toHaveBeenCalledOnce()
  })

  it('does nothing without a bridge', async () => {
    delete window.electronAPI
    const useICloudStatus = await load()
    const { inICloud, forceSync } = useICloudStatus()
    await forceSync()
    await vi.advanceTimersByTimeAsync(5000)
    expect(inICloud.value).toBe(false)
  })
})
