import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { flushPromises, mount } from '@vue/test-utils'
import type { ElectronAPI } from '@/bridge'
import { useConfirm } from '@/composables/useConfirm'
import { useUnsavedChanges } from '@/composables/useUnsavedChanges'
import { useUpdater } from '@/composables/useUpdater'
import { useWhatsNew } from '@/composables/useWhatsNew'
import App from './App.vue'

// The native side faked at the shell interface: checks answer when the test says so, menu events come on demand.
const shell = vi.hoisted(() => ({
  calls: [] as string[],
  check: vi.fn(),
  relaunch: vi.fn(),
  exit: vi.fn(),
  handlers: {} as Record<string, () => void>,
  unlisten: vi.fn(),
  listen: vi.fn(),
}))
vi.mock('@/shell', () => shell)

let answerCheck: ((update: unknown) => void) | undefined
beforeEach(() => {
  shell.calls.length = 0
  shell.unlisten.mockReset()
  shell.exit.mockReset()
  shell.check.mockReset().mockImplementation(() => {
    shell.calls.push('check')
    return new Promise((resolve) => (answerCheck = resolve))
  })
  shell.listen.mockReset().mockImplementation(async (event: string, handler: () => void) => {
    shell.calls.push(`listen ${event}`)
    shell.handlers[event] = handler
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
afterEach(async () => {
  // A check still on its way would hold the module-wide updater busy for the next case.
  answerCheck?.(null)
  await flushPromises()
  useUpdater().dismiss()
  useWhatsNew().close()
  delete window.electronAPI
  document.body.innerHTML = ''
})

const dialogTexts = () => [...document.body.querySelectorAll('[role="dialog"]')].map((dialog) => dialog.textContent?.trim())

function mountApp() {
  return mount(App, { attachTo: document.body, global: { stubs: { TitleBar: true, AppLayout: true } } })
}

describe('App', () => {
  it('decides on What\'s New, starts the silent check without waiting for it, then subscribes to the menu', async () => {
    const app = mountApp()
    await flushPromises()
    expect(shell.calls).toEqual(['getVersion', 'check', 'listen menu:check-updates', 'listen app:quit-requested'])
    expect(localStorage.getItem('quillforge:lastSeenVersion')).toBe('0.3.2')

    // Silent: no notice when the feed has nothing newer.
    answerCheck!(null)
    await flushPromises()
    expect(document.body.textContent).not.toContain("You're on the latest version.")

    shell.handlers['menu:check-updates']()
    answerCheck!(null)
    await flushPromises()
    expect(shell.check).toHaveBeenCalledTimes(2)
    expect(document.body.textContent).toContain("You're on the latest version.")

    app.unmount()
    expect(shell.unlisten).toHaveBeenCalledTimes(2)
  })

  it('quits at once with nothing unsaved, and otherwise only after the guard\'s Discard', async () => {
    const guard = useUnsavedChanges()
    mountApp()
    await flushPromises()
    shell.handlers['app:quit-requested']()
    expect(shell.exit).toHaveBeenCalledOnce()

    shell.exit.mockReset()
    guard.setHasUnsavedChanges(true)
    shell.handlers['app:quit-requested']()
    expect(guard.showDialog.value).toBe(true)
    guard.handleCancel()
    expect(shell.exit).not.toHaveBeenCalled()

    shell.handlers['app:quit-requested']()
    guard.handleDiscard()
    expect(shell.exit).toHaveBeenCalledOnce()
  })

  it('reports a failed check chosen from the menu with its text, and keeps the start-up check silent', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {})
    shell.check.mockReset().mockRejectedValue('Could not connect to server')
    mountApp()
    await flushPromises()
    expect(document.body.querySelector('[role="alert"]')).toBeNull()

    shell.handlers['menu:check-updates']()
    await flushPromises()
    expect(document.body.querySelector('[role="alert"]')?.textContent).toContain(
      'Update check failed: Could not connect to server',
    )
    document.body.querySelector<HTMLButtonElement>('[aria-label="Dismiss"]')!.click()
    await flushPromises()
    expect(useUpdater().checkFailed.value).toBe(false)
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

  it('shows What\'s New first, and an update found at start once it is closed', async () => {
    localStorage.setItem('quillforge:lastSeenVersion', '0.3.1')
    mountApp()
    answerCheck!({ version: '0.4.0', body: '', downloadAndInstall: vi.fn() })
    await flushPromises()
    expect(dialogTexts()).toEqual([expect.stringContaining("What's New in Quillforge 0.3.2")])
    useWhatsNew().close()
    await flushPromises()
    expect(dialogTexts()).toEqual([expect.stringContaining('Update available')])
  })

  it.each([
    ['an update', () => answerCheck!({ version: '0.4.0', body: '', downloadAndInstall: vi.fn() }), 'Update available'],
    ['that there is none', () => answerCheck!(null), "You're on the latest version."],
    ['a failure', () => answerCheck!(Promise.reject(new Error('Could not connect to server'))), 'Update check failed: Could not connect to server'],
  ])('runs a check chosen from the menu while a dialog is open, and shows %s once the dialog is closed', async (_name, answer, shown) => {
    vi.spyOn(console, 'error').mockImplementation(() => {})
    mountApp()
    await flushPromises()
    answerCheck!(null)
    await flushPromises()
    const { confirm, settle } = useConfirm()
    void confirm('Delete template "Notes"?')
    await flushPromises()

    shell.handlers['menu:check-updates']()
    expect(shell.check).toHaveBeenCalledTimes(2)
    answer()
    await flushPromises()
    expect(dialogTexts()).toEqual(['Delete template "Notes"?CancelDelete'])
    expect(document.body.textContent).not.toContain(shown)

    settle(false)
    await flushPromises()
    expect(document.body.textContent).toContain(shown)
  })
})
