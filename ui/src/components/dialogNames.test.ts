import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest'
import { flushPromises, mount, type VueWrapper } from '@vue/test-utils'
import type { Component } from 'vue'
import ImportTemplateDialog from '@/components/import/ImportTemplateDialog.vue'
import ConfirmDialog from '@/components/layout/ConfirmDialog.vue'
import SaveProblemDialog from '@/components/layout/SaveProblemDialog.vue'
import UnsavedChangesDialog from '@/components/layout/UnsavedChangesDialog.vue'
import SettingsDialog from '@/components/settings/SettingsDialog.vue'
import NewGroupDialog from '@/components/sidebar/NewGroupDialog.vue'
import NewTemplateDialog from '@/components/sidebar/NewTemplateDialog.vue'
import UpdateDialog from '@/components/updates/UpdateDialog.vue'
import WhatsNewDialog from '@/components/updates/WhatsNewDialog.vue'
import VariationSaveDialog from '@/components/variations/VariationSaveDialog.vue'
import { useConfirm } from '@/composables/useConfirm'
import { usePromptLibrary } from '@/composables/usePromptLibrary'
import { useSaveProblem } from '@/composables/useSaveProblem'
import { useUpdater } from '@/composables/useUpdater'
import { useWhatsNew } from '@/composables/useWhatsNew'
import type { Update } from '@/shell'
import { installFakeBridge } from '@/testing/fakeBridge'

vi.mock('@/shell', () => ({ check: vi.fn(), relaunch: vi.fn(), openUrl: vi.fn() }))

beforeAll(async () => {
  const bridge = installFakeBridge()
  bridge.getRootFolder.mockResolvedValue('/library')
  bridge.getGroups.mockResolvedValue([{ id: 'work', name: 'work', templates: [] }])
  bridge.fetchTemplateFromUrl.mockResolvedValue({ name: 'Snippet', content: 'Text' })
  mount({ setup: () => void usePromptLibrary(), render: () => null })
  await flushPromises()
})

let wrapper: VueWrapper | null = null
afterEach(() => {
  useConfirm().settle(false)
  useSaveProblem().settle('cancel')
  useUpdater().dismiss()
  useWhatsNew().close()
  wrapper?.unmount()
  wrapper = null
})

const show = (component: Component, props: Record<string, unknown> = {}) => () => {
  wrapper = mount(component, { props, attachTo: document.body })
}

// Every dialog of the page, opened as its owner opens it, with the title and the description it is announced by.
const dialogs: [string, () => void, string | null][] = [
  ['Unsaved Changes', show(UnsavedChangesDialog, { open: true }), 'You have unsaved changes. Would you like to save them before leaving?'],
  ['Delete template "Notes"?', () => {
    show(ConfirmDialog)()
    void useConfirm().confirm('Delete template "Notes"?')
  }, null],
  ['File Changed on Disk', () => {
    show(SaveProblemDialog)()
    void useSaveProblem().askAboutConflict('the template "Mail"')
  }, 'The file of the template "Mail" was changed on disk after you opened it, by another program or another device. Overwrite it with your edits, or load the version on disk and drop your edits?'],
  ['Could Not Save', () => {
    show(SaveProblemDialog)()
    useSaveProblem().reportSaveFailure('the template "Mail"', 'No space left on device (os error 28)')
  }, 'Could not save the template "Mail": No space left on device (os error 28). Your edits are kept.'],
  ['Settings', show(SettingsDialog, { open: true }), null],
  ['New Group', show(NewGroupDialog, { open: true }), null],
  ['New Template', show(NewTemplateDialog, { open: true, groupName: 'work' }), 'Creating template in "work"'],
  ['Save Variation', show(VariationSaveDialog, { open: true, isUpdate: false, isSaving: false, name: '', description: '' }), null],
  ['Update Variation', show(VariationSaveDialog, { open: true, isUpdate: true, isSaving: false, name: 'Dogs', description: '' }), null],
  ['Import Template', show(ImportTemplateDialog, { open: true, url: 'https://127.0.0.1/a.md' }), null],
  ['Update available', () => {
    show(UpdateDialog)()
    const updater = useUpdater()
    updater.update.value = { version: '0.4.0', body: '' } as Update
    updater.available.value = true
  }, 'Quillforge 0.4.0 is available.'],
  ['What\'s New in Quillforge 0.3.2', () => {
    show(WhatsNewDialog)()
    const whatsNew = useWhatsNew()
    whatsNew.currentVersion.value = '0.3.2'
    whatsNew.open.value = true
  }, null],
]

// The text an assistive tool reads for the elements `ids` names, as the accessible name computation joins it.
function textOf(panel: Element, attribute: string): string | null {
  const ids = panel.getAttribute(attribute)
  if (ids === null) return null
  const parts = ids.split(/\s+/).map((id) => document.getElementById(id))
  for (const part of parts) expect(panel.contains(part)).toBe(true)
  return parts.map((part) => part!.textContent).join(' ').replace(/\s+/g, ' ').trim()
}

describe('every dialog of the page', () => {
  it.each(dialogs)('is named %j by its title, and described by its text', async (title, open, description) => {
    open()
    await flushPromises()
    const panels = document.body.querySelectorAll('[role="dialog"]')
    expect(panels).toHaveLength(1)
    expect(textOf(panels[0], 'aria-labelledby')).toBe(title)
    expect(panels[0].querySelector('h2')?.id).toBe(panels[0].getAttribute('aria-labelledby'))
    expect(textOf(panels[0], 'aria-describedby')).toBe(description)
  })
})
