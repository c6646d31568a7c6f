import { afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest'
import { flushPromises, mount, type VueWrapper } from '@vue/test-utils'
import { usePromptLibrary } from '@/composables/usePromptLibrary'
import { useUnsavedChanges } from '@/composables/useUnsavedChanges'
import { type FakeLibrary, installFakeBridge } from '@/testing/fakeBridge'
import ImportTemplateDialog from './ImportTemplateDialog.vue'

let bridge: FakeLibrary
let wrapper: VueWrapper | undefined

async function openDialog() {
  wrapper = mount(ImportTemplateDialog, { props: { open: true, url: 'https://127.0.0.1/a.md' }, attachTo: document.body })
  await flushPromises()
  return wrapper
}

const panel = () => document.querySelector('[role="dialog"]') as HTMLElement
const button = (label: string) =>
  [...panel().querySelectorAll('button')].find((element) => element.textContent?.trim() === label) as HTMLButtonElement

// The store is the page's one store; this file starts it once, with one group.
beforeAll(async () => {
  bridge = installFakeBridge()
  bridge.getRootFolder.mockResolvedValue('/library')
  bridge.getGroups.mockResolvedValue([{ id: 'work', name: 'work', templates: [] }])
  bridge.createGroup.mockImplementation(async (name: string) => ({ id: name.toLowerCase(), name, templates: [] }))
  bridge.importTemplate.mockResolvedValue({ id: 'snippet', name: 'Snippet' })
  mount({ setup: () => void usePromptLibrary(), render: () => null })
  await flushPromises()
})

beforeEach(() => {
  bridge.fetchTemplateFromUrl.mockReset().mockResolvedValue({
    name: 'Snippet',
    content: '<b>bold</b>\n<img src=x onerror=alert(1)>',
  })
})

afterEach(() => {
  wrapper?.unmount()
})

describe('ImportTemplateDialog', () => {
  it('shows the fetched text as text only, never as markup', async () => {
    await openDialog()
    const pre = panel().querySelector('pre')!
    expect(pre.textContent).toBe('<b>bold</b>\n<img src=x onerror=alert(1)>')
    expect(pre.children).toHaveLength(0)
    expect((panel().querySelector('#import-name') as HTMLInputElement).value).toBe('Snippet')
  })

  it('shows the failure with Try Again and no footer', async () => {
    bridge.fetchTemplateFromUrl.mockRejectedValueOnce('Failed to fetch template: 404 Not Found')
    await openDialog()
    expect(panel().textContent).toContain('Failed to fetch template: 404 Not Found')
    expect(button('Try Again')).toBeDefined()
    expect(button('Import')).toBeUndefined()
  })

  it('imports into a new group, then reports the result and asks to close', async () => {
    const dialog = await openDialog()
    panel().querySelector<HTMLButtonElement>('button[aria-haspopup="listbox"]')!.click()
    await flushPromises()
    // The list is drawn over the dialog, at the end of the body.
    const item = [...document.body.querySelectorAll('[role="listbox"] [role="option"]')].find((option) =>
      option.textContent?.includes('Create new group'),
    )
    ;(item as HTMLElement).click()
    await flushPromises()
    expect(panel().querySelector('button[aria-haspopup="listbox"]')!.textContent!.trim()).toBe('Create new group')
    const name = panel().querySelector<HTMLInputElement>('input[placeholder="New group name"]')!
    expect(button('Import').disabled).toBe(true)
    name.value = 'Drafts'
    name.dispatchEvent(new Event('input'))
    await flushPromises()
    expect(button('Import').disabled).toBe(false)
    button('Import').click()
    await flushPromises()
    expect(dialog.emitted('imported')).toEqual([['drafts', 'snippet']])
    expect(dialog.emitted('update:open')).toEqual([[false]])
  })

  it('asks about unsaved work before it writes anything, and writes nothing on Cancel', async () => {
    const guard = useUnsavedChanges()
    const dialog = await openDialog()
    bridge.importTemplate.mockClear()
    guard.setHasUnsavedChanges(true)
    button('Import').click()
    await flushPromises()
    expect([guard.showDialog.value, bridge.importTemplate.mock.calls.length]).toEqual([true, 0])
    guard.handleCancel()
    await flushPromises()
    expect(bridge.importTemplate).not.toHaveBeenCalled()
    expect(dialog.emitted('imported')).toBeUndefined()

    button('Import').click()
    await guard.handleDiscard()
    expect(bridge.importTemplate).toHaveBeenCalledWith('work', 'Snippet', expect.any(String), undefined)
    expect(dialog.emitted('imported')).toEqual([['work', 'snippet']])
    expect(guard.hasUnsavedChanges.value).toBe(false)
  })
})
