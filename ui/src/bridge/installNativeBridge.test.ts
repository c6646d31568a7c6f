import { beforeEach, describe, expect, it, vi } from 'vitest'
import { getVersion, invoke } from '@/shell'
import { installNativeBridge } from './installNativeBridge'
import { onDeepLinkImport } from './onDeepLinkImport'
import { promptLibrary } from './promptLibrary'

vi.mock('@/shell', () => ({ invoke: vi.fn(), listen: vi.fn(), getVersion: vi.fn() }))
const invokeMock = vi.mocked(invoke)
const versionMock = vi.mocked(getVersion)

beforeEach(() => {
  delete window.electronAPI
  invokeMock.mockReset()
  versionMock.mockReset()
})

describe('installNativeBridge', () => {
  it('reads the platform and the version together, then sets the bridge', async () => {
    let answerPlatform!: (platform: string) => void
    invokeMock.mockReturnValue(new Promise((resolve) => (answerPlatform = resolve)))
    versionMock.mockResolvedValue('0.3.2')

    const installing = installNativeBridge()
    expect(invokeMock).toHaveBeenCalledExactlyOnceWith('platform', {})
    expect(versionMock).toHaveBeenCalledOnce()
    await Promise.resolve()
    expect(window.electronAPI).toBeUndefined()

    answerPlatform('linux')
    await installing
    const api = window.electronAPI!
    expect(api.platform).toBe('linux')
    expect(api.getVersion()).toBe('0.3.2')
    expect(api.promptLibrary).toBe(promptLibrary)
    expect(api.onDeepLinkImport).toBe(onDeepLinkImport)
    expect(versionMock).toHaveBeenCalledOnce()
  })

  it('falls back to "darwin" and "0.0.0" when the queries fail', async () => {
    invokeMock.mockRejectedValue('Command platform not found')
    versionMock.mockRejectedValue('Command plugin:app|version not allowed by ACL')
    await expect(installNativeBridge()).resolves.toBeUndefined()
    expect(window.electronAPI!.platform).toBe('darwin')
    expect(window.electronAPI!.getVersion()).toBe('0.0.0')
  })
})
