import { beforeEach, describe, expect, it, vi } from 'vitest'
import { invoke, listen, type ShellEvent } from '@/shell'
import { onDeepLinkImport } from './onDeepLinkImport'

vi.mock('@/shell', () => ({ invoke: vi.fn(), listen: vi.fn() }))
const invokeMock = vi.mocked(invoke)
const listenMock = vi.mocked(listen)

const flush = () => new Promise((resolve) => setTimeout(resolve, 0))

// A native side whose event registration completes when the test says so.
let deliver: (url: string) => void
let register: () => void
let refuse: (error: string) => void
const remove = vi.fn()
const log: string[] = []

beforeEach(() => {
  log.length = 0
  remove.mockReset()
  invokeMock.mockReset()
  listenMock.mockReset()
  listenMock.mockImplementation((event, handler) => {
    log.push(`listen ${event}`)
    deliver = (url) => handler({ event, id: 1, payload: url } as ShellEvent<never>)
    return new Promise((resolve, reject) => {
      register = () => resolve(remove)
      refuse = reject
    })
  })
  invokeMock.mockImplementation(async (cmd) => {
    log.push(cmd)
    return null
  })
})

describe('onDeepLinkImport', () => {
  it('registers the listener before calling frontend_ready, and delivers the parked link and later ones once each', async () => {
    invokeMock.mockImplementation(async (cmd, args) => {
      log.push(`${cmd} ${JSON.stringify(args)}`)
      return 'https://example.com/parked.md'
    })
    const got: string[] = []
    onDeepLinkImport((url) => got.push(url))
    await flush()
    expect(log).toEqual(['listen deep-link:import-template'])

    register()
    await flush()
    expect(log).toEqual(['listen deep-link:import-template', 'frontend_ready {}'])
    deliver('https://example.com/later.md')
    expect(got).toEqual(['https://example.com/parked.md', 'https://example.com/later.md'])
  })

  it.each([null, ''])('delivers nothing when frontend_ready answers %j', async (answer) => {
    invokeMock.mockResolvedValue(answer)
    const callback = vi.fn()
    onDeepLinkImport(callback)
    register()
    await flush()
    expect(invokeMock).toHaveBeenCalledWith('frontend_ready', {})
    expect(callback).not.toHaveBeenCalled()
  })

  it('removes the handler as soon as it is registered when unsubscribed before that', async () => {
    invokeMock.mockResolvedValue('https://example.com/parked.md')
    const callback = vi.fn()
    const unsubscribe = onDeepLinkImport(callback)
    unsubscribe()
    expect(remove).not.toHaveBeenCalled()
    register()
    await flush()
    expect(remove).toHaveBeenCalledOnce()
    deliver('https://example.com/late.md')
    expect(callback).not.toHaveBeenCalled()
  })

  it('removes the registered handler on unsubscribe, once', async () => {
    const callback = vi.fn()
    const unsubscribe = onDeepLinkImport(callback)
    register()
    await flush()
    unsubscribe()
    unsubscribe()
    expect(remove).toHaveBeenCalledOnce()
    deliver('https://example.com/late.md')
    expect(callback).not.toHaveBeenCalled()
  })

  it('still asks frontend_ready when the registration fails, and ignores a failing frontend_ready', async () => {
    invokeMock.mockResolvedValueOnce('https://example.com/parked.md')
    const got: string[] = []
    onDeepLinkImport((url) => got.push(url))
    refuse('Command plugin:event|listen not allowed by ACL')
    await flush()
    expect(got).toEqual(['https://example.com/parked.md'])

    invokeMock.mockRejectedValueOnce('broken')
    const callback = vi.fn()
    const unsubscribe = onDeepLinkImport(callback)
    register()
    await flush()
    expect(callback).not.toHaveBeenCalled()
    deliver('https://example.com/event.md')
    expect(callback).toHaveBeenCalledExactlyOnceWith('https://example.com/event.md')
    unsubscribe()
  })
})
