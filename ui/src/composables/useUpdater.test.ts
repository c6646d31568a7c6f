import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { isReactive } from 'vue'
import type { DownloadEvent, Update } from '@/shell'

// A fake updater in place of the native side: each test scripts what check, the install and restart do.
const shell = vi.hoisted(() => ({
  check: vi.fn<() => Promise<unknown>>(),
  relaunch: vi.fn<() => Promise<void>>(),
}))
vi.mock('@/shell', () => shell)

function fakeUpdate(install: (onEvent: (event: DownloadEvent) => void) => Promise<void> = async () => {}) {
  return {
    handle: 3,
    version: '0.4.0',
    currentVersion: '0.3.2',
    date: null,
    body: 'notes',
    rawJson: {},
    downloadAndInstall: vi.fn(install),
  } as unknown as Update & { downloadAndInstall: ReturnType<typeof vi.fn> }
}

// The state is module-wide; every case starts from a fresh module.
async function freshUpdater() {
  vi.resetModules()
  return (await import('./useUpdater')).useUpdater()
}

const logged = vi.spyOn(console, 'error')
beforeEach(() => {
  shell.check.mockReset()
  shell.relaunch.mockReset().mockResolvedValue(undefined)
  logged.mockReset().mockImplementation(() => {})
})
afterEach(() => {
  vi.useRealTimers()
})

describe('checkForUpdates', () => {
  it('opens the dialog with a found update, held outside reactivity', async () => {
    const updater = await freshUpdater()
    const found = fakeUpdate()
    shell.check.mockResolvedValue(found)
    await updater.checkForUpdates({ silent: true })
    expect(updater.available.value).toBe(true)
    expect(updater.update.value).toBe(found)
    expect(isReactive(updater.update.value)).toBe(false)
    expect(updater.checking.value).toBe(false)
    expect(updater.upToDate.value).toBe(false)
  })

  it('shows the up-to-date notice for 4 s after a visible check only', async () => {
    vi.useFakeTimers()
    const updater = await freshUpdater()
    shell.check.mockResolvedValue(null)
    await updater.checkForUpdates({ silent: true })
    expect(updater.upToDate.value).toBe(false)

    await updater.checkForUpdates()
    expect(updater.upToDate.value).toBe(true)
    expect(updater.available.value).toBe(false)
    vi.advanceTimersByTime(3999)
    expect(updater.upToDate.value).toBe(true)
    vi.advanceTimersByTime(1)
    expect(updater.upToDate.value).toBe(false)
  })

  it.each([
    ['a visible', { silent: false }, true],
    ['a silent', { silent: true }, false],
  ])('records the failure of %s check, logging and reporting it only when visible', async (_, options, logs) => {
    const updater = await freshUpdater()
    shell.check.mockRejectedValueOnce('the feed answered 404').mockRejectedValueOnce(new Error('no route'))
    await updater.checkForUpdates(options)
    expect(updater.error.value).toBe('the feed answered 404')
    await updater.checkForUpdates(options)
    expect(updater.error.value).toBe('no route')
    expect(updater.available.value).toBe(false)
    expect(updater.checking.value).toBe(false)
    expect(logged.mock.calls.map((call) => call[0])).toEqual(logs ? ['Update check failed:', 'Update check failed:'] : [])
    expect(updater.checkFailed.value).toBe(logs)

    // The next check starts without the old report; a success leaves none.
    shell.check.mockResolvedValue(null)
    await updater.checkForUpdates(options)
    expect(updater.checkFailed.value).toBe(false)
  })

  it('runs one check for two quick choices, and the next one after it ends', async () => {
    const updater = await freshUpdater()
    let answer!: (value: null) => void
    shell.check.mockReturnValue(new Promise((resolve) => (answer = resolve)))
    const first = updater.checkForUpdates()
    const second = updater.checkForUpdates()
    expect(updater.checking.value).toBe(true)
    answer(null)
    await Promise.all([first, second])
    expect(shell.check).toHaveBeenCalledOnce()

    shell.check.mockResolvedValue(null)
    await updater.checkForUpdates()
    expect(shell.check).toHaveBeenCalledTimes(2)
  })

  it('clears an earlier error when a check starts', async () => {
    const updater = await freshUpdater()
    shell.check.mockRejectedValueOnce('offline').mockResolvedValueOnce(null)
    await updater.checkForUpdates({ silent: true })
    await updater.checkForUpdates({ silent: true })
    expect(updater.error.value).toBeNull()
  })
})

describe('installUpdate', () => {
  async function withUpdate(install: Parameters<typeof fakeUpdate>[0]) {
    const updater = await freshUpdater()
    const found = fakeUpdate(install)
    shell.check.mockResolvedValue(found)
    await updater.checkForUpdates({ silent: true })
    return { updater, found }
  }

  it.each([
    // content length, chunks, progress after each chunk
    [1000, [1, 4, 5, 490, 500], [0, 1, 1, 50, 100]],
    [3, [1, 1, 1], [33, 67, 100]],
    // 0.5 % rounds up; more bytes than announced stay at 100.
    [200, [1, 250], [1, 100]],
    [null, [400, 600], [0, 0]],
    [0, [10], [0]],
  ])('with a content length of %j, chunks %j give %j percent', async (contentLength, chunks, expected) => {
    const seen: number[] = []
    const { updater } = await withUpdate(async (onEvent) => {
      onEvent({ event: 'Started', data: { contentLength } })
      for (const chunkLength of chunks) {
        onEvent({ event: 'Progress', data: { chunkLength } })
        seen.push(updater.progress.value)
      }
      onEvent({ event: 'Finished' })
    })
    await updater.installUpdate()
    expect(seen).toEqual(expected)
    expect(updater.progress.value).toBe(100)
  })

  it('restarts once installed and stays downloading until the program ends', async () => {
    const { updater } = await withUpdate(async () => {
      expect(updater.downloading.value).toBe(true)
    })
    await updater.installUpdate()
    expect(shell.relaunch).toHaveBeenCalledOnce()
    expect(updater.downloading.value).toBe(true)
    expect(updater.available.value).toBe(true)
  })

  it('starts each download from 0 and counts afresh', async () => {
    let chunk = 0
    const { updater, found } = await withUpdate(async (onEvent) => {
      onEvent({ event: 'Started', data: { contentLength: 100 } })
      onEvent({ event: 'Progress', data: { chunkLength: 30 } })
      chunk += 1
      if (chunk === 1) throw 'the update package does not match its signature'
    })
    await updater.installUpdate()
    expect(updater.progress.value).toBe(30)
    await updater.installUpdate()
    expect(found.downloadAndInstall).toHaveBeenCalledTimes(2)
    expect(updater.progress.value).toBe(30)
  })

  it.each([
    ['the install', 'install'],
    ['the restart', 'restart'],
  ])('on a failure of %s: records it, logs it, and offers the install again', async (_, failing) => {
    const { updater, found } = await withUpdate(async () => {
      if (failing === 'install') throw 'the update package does not match its signature'
    })
    if (failing === 'restart') shell.relaunch.mockRejectedValue(new Error('unable to restart'))
    await updater.installUpdate()
    const message = failing === 'install' ? 'the update package does not match its signature' : 'unable to restart'
    expect(updater.error.value).toBe(message)
    expect(updater.downloading.value).toBe(false)
    expect(updater.available.value).toBe(true)
    expect(logged).toHaveBeenCalledWith('Update install failed:', failing === 'install' ? message : expect.any(Error))

    found.downloadAndInstall.mockImplementation(async () => {})
    shell.relaunch.mockResolvedValue(undefined)
    await updater.installUpdate()
    expect(updater.error.value).toBeNull()
    expect(shell.relaunch).toHaveBeenCalled()
  })

  it('does nothing without an update or while a download runs', async () => {
    const idle = await freshUpdater()
    await idle.installUpdate()
    expect(idle.downloading.value).toBe(false)

    let finish!: () => void
    const { updater, found } = await withUpdate(() => new Promise<void>((resolve) => (finish = resolve)))
    const first = updater.installUpdate()
    await updater.installUpdate()
    // A check is refused while the download runs, too.
    await updater.checkForUpdates()
    expect(found.downloadAndInstall).toHaveBeenCalledOnce()
    expect(shell.check).toHaveBeenCalledOnce()
    finish()
    await first
  })
})

describe('dismiss', () => {
  it('closes the dialog and keeps the update until the next check', async () => {
    const updater = await freshUpdater()
    const found = fakeUpdate()
    shell.check.mockResolvedValue(found)
    await updater.checkForUpdates()
    updater.dismiss()
    expect(updater.available.value).toBe(false)
    expect(updater.update.value).toBe(found)
  })
})
