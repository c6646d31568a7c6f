import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest'
import { flushPromises, mount, type VueWrapper } from '@vue/test-utils'
import { usePromptLibrary } from '@/composables/usePromptLibrary'
import { useUnsavedChanges } from '@/composables/useUnsavedChanges'
import { type FakeLibrary, installFakeBridge } from '@/testing/fakeBridge'
import SettingsDialog from './SettingsDialog.vue'

let bridge: FakeLibrary
let store: ReturnType<typeof usePromptLibrary>
let wrapper: VueWrapper | null = null
const errorHandler = vi.fn()

// The store is the page's one store; this file starts it once, without a library folder.
beforeAll(async () => {
  bridge = installFakeBridge()
  bridge.getRootFolder.mockResolvedValue(null)
  mount({ setup: () => void (store = usePromptLibrary()), render: () => null })
  await flushPromises()
})

async function openSettings() {
  wrapper = mount(SettingsDialog, { props: { open: true }, attachTo: document.body, global: { config: { errorHandler } } })
  await flushPromises()
  return wrapper
}

const panel = () => document.querySelector('[role="dialog"]') as HTMLElement
const path = () => panel().querySelector('[data-root-folder]') as HTMLElement
const button = (label: RegExp) =>
  [...panel().querySelectorAll('button')].find((b) => label.test(b.textContent ?? '')) as HTMLButtonElement

afterEach(() => {
  wrapper?.unmount()
  wrapper = null
})

describe('SettingsDialog', () => {
  it('shows that no folder is set', async () => {
    await openSettings()
    expect(panel().textContent).toMatch(/Settings.*Library Folder.*Current location:.*No folder selected/)
    expect(path().title).toBe('Not set')
  })

  it('changes the folder through the picker and stays open on the new path', async () => {
    const dialog = await openSettings()
    let choose!: (folder: string | null) => void
    bridge.selectRootFolder.mockReturnValueOnce(new Promise((resolve) => (choose = resolve)))
    bridge.getGroups.mockResolvedValue([{ id: 'beta', name: 'beta', templates: [] }])

    button(/Change Folder/).click()
    await flushPromises()
    expect([button(/Selecting\.\.\./)?.disabled, button(/Change Folder/)]).toEqual([true, undefined])

    choose('/home/me/Prompts')
    await flushPromises()
    expect([path().textContent?.trim(), path().title]).toEqual(['/home/me/Prompts', '/home/me/Prompts'])
    expect(button(/Change Folder/).disabled).toBe(false)
    expect(store.groups.value.map((group) => group.id)).toEqual(['beta'])
    expect(dialog.emitted('update:open')).toBeUndefined()
  })

  it('is ready again after a failed choice, which goes to the error handler, and after closing mid-choice', async () => {
    const dialog = await openSettings()
    bridge.selectRootFolder.mockRejectedValueOnce('Failed to write settings')
    button(/Change Folder/).click()
    await flushPromises()
    expect(errorHandler).toHaveBeenCalledWith('Failed to write settings', expect.anything(), expect.anything())
    expect(button(/Change Folder/).disabled).toBe(false)
    expect(path().textContent?.trim()).toBe('/home/me/Prompts')

    bridge.selectRootFolder.mockReturnValueOnce(new Promise(() => {}))
    button(/Change Folder/).click()
    await flushPromises()
    await dialog.setProps({ open: false })
    await dialog.setProps({ open: true })
    expect(button(/Change Folder/).disabled).toBe(false)
  })

  // Any choice, the same folder too, rebuilds the main screen: the picker opens only once the work is saved or given up.
  it('asks about unsaved work before the picker, and keeps the work unsaved when the picker is cancelled', async () => {
    const guard = useUnsavedChanges()
    await openSettings()
    bridge.selectRootFolder.mockClear()
    guard.setHasUnsavedChanges(true)
    button(/Change Folder/).click()
    await flushPromises()
    expect([guard.showDialog.value, bridge.selectRootFolder.mock.calls.length]).toEqual([true, 0])
    guard.handleCancel()
    expect(bridge.selectRootFolder).not.toHaveBeenCalled()

    button(/Change Folder/).click()
    bridge.selectRootFolder.mockResolvedValueOnce(null)
    await guard.handleDiscard()
    expect(bridge.selectRootFolder).toHaveBeenCalledOnce()
    expect(guard.hasUnsavedChanges.value).toBe(true)

    const save = vi.fn(async () => {})
    guard.setSaveCallback(save)
    button(/Change Folder/).click()
    bridge.selectRootFolder.mockResolvedValueOnce('/home/me/Other')
    await guard.handleSave()
    await flushPromises()
    expect(save).toHaveBeenCalledOnce()
    expect([path().textContent?.trim(), guard.hasUnsavedChanges.value]).toEqual(['/home/me/Other', false])
    guard.setSaveCallback(null)
  })

  it('asks to close from Close', async () => {
    const dialog = await openSettings()
    button(/^\s*Close\s*$/).click()
    expect(dialog.emitted('update:open')).toEqual([[false]])
  })
})
