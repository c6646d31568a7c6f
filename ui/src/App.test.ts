import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { flushPromises, mount } from '@vue/test-utils'
import type { ElectronAPI } from '@/bridge'
import { useUpdater } from '@/composables/useUpdater'
import { useWhatsNew } from '@/composables/useWhatsNew'
import App from './App.vue'

// The native side faked at the shell interface: checks answer when the test says so, menu events come on demand.
const shell = vi.hoisted(() => ({
  calls: [] as string[],
  check: vi.fn(),
  relaunch: vi.fn(),
  menuHandler: null as null | (() => void),
  unlisten: vi.fn(),
  listen: vi.fn(),
}))
vi.mock('@/shell', () => shell)

let answerCheck: (update: unknown) => void
beforeEach(() => {
  shell.calls.length = 0
  shell.unlisten.mockReset()
  shell.check.mockReset().mockImplementation(() => {
    shell.calls.push('check')
    return new Promise((resolve) => (answerCheck = resolve))
  })
  shell.listen.mockReset().mockImplementation(async (event: string, handler: () => void) => {
    shell.calls.push(`listen ${event}`)
    shell.menuHandler = handler
    return shell.unlisten
  })
  localStorage.clear()
  window.electronAPI = {
    getVersion: () => {
      shell.calls.push('getVersion')
      return '0.3.2'
    },
    onDeepLinkImport: () => () => {},
  } as unknown as ElectronAPI
})
afterEach(() => {
  useUpdater().dismiss()
  useWhatsNew().close()
  delete window.electronAPI
  document.body.innerHTML = ''
})

function mountApp() {
  return mount(App, { attachTo: document.body, global: { stubs: { TitleBar: true, AppLayout: true } } })
}

describe('App', () => {
  it('decides on What\'s New, starts the silent check without waiting for it, then subscribes to the menu', async () => {
    const app = mountApp()
    await flushPromises()
    expect(shell.calls).toEqual(['getVersion', 'check', 'listen menu:check-updates'])
    expect(localStorage.getItem('quillforge:lastSeenVersion')).toBe('0.3.2')

    // Silent: no notice when the feed has nothing newer.
    answerCheck(null)
    await flushPromises()
    expect(document.body.textContent).not.toContain("You're on the latest version.")

    shell.menuHandler!()
    answerCheck(null)
    await flushPromises()
    expect(shell.check).toHaveBeenCalledTimes(2)
    expect(document.body.textContent).toContain("You're on the latest version.")

    app.unmount()
    expect(shell.unlisten).toHaveBeenCalledOnce()
  })

  it('ends a subscription that is registered only after the app went away', async () => {
    let registered!: () => void
    shell.listen.mockImplementation(() => new Promise((resolve) => (registered = () => resolve(shell.unlisten))))
    const app = mountApp()
    app.unmount()
    registered()
    await flushPromises()
    expect(shell.unlisten).toHaveBeenCalledOnce()
  })

  it('puts What\'s New above an update found at start', async () => {
    localStorage.setItem('quillforge:lastSeenVersion', '0.3.1')
    mountApp()
    answerCheck({ version: '0.4.0', body: '', downloadAndInstall: vi.fn() })
    await flushPromises()
    const dialogs = [...document.body.querySelectorAll('[role="dialog"]')].map((dialog) => dialog.textContent)
    expect(dialogs).toHaveLength(2)
    expect(dialogs[0]).toContain('Update available')
    expect(dialogs[1]).toContain("What's New in Quillforge 0.3.2")
  })
})
