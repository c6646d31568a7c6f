import { flushPromises, mount, type VueWrapper } from '@vue/test-utils'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { nextTick } from 'vue'
import type { Template } from '@/bridge/records'
import { useUnsavedChanges } from '@/composables/useUnsavedChanges'
import { painted } from '@/testing/painted'
import TemplateEditor from './TemplateEditor.vue'

const store = vi.hoisted(() => ({ getTemplateContent: vi.fn(), saveTemplate: vi.fn() }))
// The rest of the module stays real: its rename notices reach the editor as in the page.
vi.mock('@/composables/usePromptLibrary', async (original) => ({ ...(await original<object>()), usePromptLibrary: () => store }))

const template: Template = { id: 't', name: 'T', content: 'Hello world', inputs: new Map() }
const guard = useUnsavedChanges()
let wrapper: VueWrapper

async function mountEditor(platform = 'linux') {
  window.electronAPI = { platform } as never
  store.getTemplateContent.mockResolvedValue({ template: structuredClone(template) })
  wrapper = mount(TemplateEditor, { props: { groupId: 'g', templateId: 't' }, attachTo: document.body })
  await flushPromises()
}

const textarea = () => wrapper.find('textarea').element as HTMLTextAreaElement
const nextFrame = () => new Promise((resolve) => requestAnimationFrame(resolve))

async function type(text: string) {
  await wrapper.find('textarea').setValue(text)
}

function press(key: string, modifiers: Partial<KeyboardEventInit> = { ctrlKey: true }) {
  const event = new KeyboardEvent('keydown', { key, cancelable: true, bubbles: true, ...modifiers })
  window.dispatchEvent(event)
  return event
}

beforeEach(() => {
  store.getTemplateContent.mockReset()
  store.saveTemplate.mockReset()
  guard.handleCancel()
  guard.setHasUnsavedChanges(false)
})
afterEach(() => wrapper?.unmount())

describe('TemplateEditor', () => {
  it('shows the loading view until the template answers', async () => {
    let answer!: (value: { template: Template }) => void
    store.getTemplateContent.mockReturnValue(new Promise((resolve) => (answer = resolve)))
    wrapper = mount(TemplateEditor, { props: { groupId: 'g', templateId: 't' } })
    await nextTick()
    expect(wrapper.text()).toBe('Loading template...')
    answer({ template })
    await flushPromises()
    expect(textarea().value).toBe('Hello world')
    // The preview draws once the text area has been painted, from the markdown worker.
    await vi.waitUntil(() => wrapper.find('[data-preview]').html().includes('<p>Hello world</p>'), { timeout: 30_000, interval: 5 })
  })

  it('keeps the editor through a quick load, covers it after a frame of a slow one, and saves nothing meanwhile', async () => {
    await mountEditor()
    await type('Edited')
    let answer!: (value: { template: Template }) => void
    store.getTemplateContent.mockReturnValue(new Promise((resolve) => (answer = resolve)))
    await wrapper.setProps({ templateId: 'other' })
    expect(wrapper.text()).not.toContain('Loading template...')
    press('s')
    await painted()
    expect(wrapper.text()).toContain('Loading template...')
    expect(textarea().closest('[inert]')).not.toBeNull()
    answer({ template: { ...template, id: 'other', content: 'Other' } })
    await flushPromises()
    expect(wrapper.text()).not.toContain('Loading template...')
    expect(textarea().value).toBe('Other')
    expect(textarea().closest('[inert]')).toBeNull()
    expect(store.saveTemplate).not.toHaveBeenCalled()
  })

  it('says why a template cannot be opened, and saves nothing of what it held before', async () => {
    await mountEditor()
    await type('Edited')
    store.getTemplateContent.mockResolvedValue({ error: 'No such file or directory (os error 2)' })
    await wrapper.setProps({ templateId: 'gone' })
    await flushPromises()
    const shown = wrapper.find('[data-load-error]').text()
    expect(shown).toContain('This template could not be opened')
    expect(shown).toContain('No such file or directory (os error 2)')
    expect(wrapper.find('textarea').exists()).toBe(false)
    press('s')
    expect(store.saveTemplate).not.toHaveBeenCalled()
  })

  it('reads a template that could not be opened again when it is chosen again, and a shown one not', async () => {
    const { usePromptLibrary } = await vi.importActual<typeof import('@/composables/usePromptLibrary')>(
      '@/composables/usePromptLibrary',
    )
    const library = usePromptLibrary()
    await mountEditor()
    library.selectTemplate('gone')
    store.getTemplateContent.mockResolvedValue({ error: 'No such file or directory (os error 2)' })
    await wrapper.setProps({ templateId: 'gone' })
    await flushPromises()
    expect(wrapper.find('[data-load-error]').exists()).toBe(true)

    store.getTemplateContent.mockResolvedValue({ template: { ...template, id: 'gone', content: 'Back' } })
    library.selectTemplate('gone')
    await flushPromises()
    expect(textarea().value).toBe('Back')
    library.selectTemplate('gone')
    await flushPromises()
    expect(store.getTemplateContent.mock.calls).toEqual([['g', 't'], ['g', 'gone'], ['g', 'gone']])
  })

  it.each([
    ['linux', 'Ctrl+S', 'Bold (Ctrl+B)', 'Italic (Ctrl+I)'],
    ['darwin', '⌘S', 'Bold (⌘B)', 'Italic (⌘I)'],
  ])('writes the key hints for %s', async (platform, save, bold, italic) => {
    await mountEditor(platform)
    expect(wrapper.find('[data-action="save"]').text().replace(/\s+/g, ' ')).toBe(`Save ${save}`)
    expect(wrapper.findAll('button[title]').map((button) => button.attributes('title')).slice(0, 2)).toEqual([bold, italic])
  })

  it('saves from the toolbar and from the s key, never with Shift, and shows the unsaved dot meanwhile', async () => {
    await mountEditor()
    expect(wrapper.find('[data-action="save"]').attributes('disabled')).toBeDefined()
    expect(press('s').defaultPrevented).toBe(true)
    expect(store.saveTemplate).not.toHaveBeenCalled()

    await type('Hello there')
    expect(wrapper.find('[data-unsaved]').text()).toBe('Unsaved')
    expect(guard.hasUnsavedChanges.value).toBe(true)
    press('S', { ctrlKey: true, shiftKey: true })
    expect(store.saveTemplate).not.toHaveBeenCalled()

    store.saveTemplate.mockResolvedValue({ status: 'saved' })
    press('s', { metaKey: true })
    press('s')
    await flushPromises()
    expect(store.saveTemplate).toHaveBeenCalledTimes(1)
    expect(store.saveTemplate.mock.calls[0]).toEqual(['g', 't', 'T', 'Hello there', null, undefined])
    expect(wrapper.find('[data-unsaved]').exists()).toBe(false)
    expect(guard.hasUnsavedChanges.value).toBe(false)
  })

  it('toggles the preview and the input panel from keys and buttons', async () => {
    await mountEditor()
    expect(press('p').defaultPrevented).toBe(true)
    await nextTick()
    expect(wrapper.find('[data-preview]').exists()).toBe(false)
    await wrapper.find('[data-action="preview"]').trigger('click')
    expect(wrapper.find('[data-preview]').exists()).toBe(true)

    // i without the text area focused toggles the panel; with it focused, it is Italic.
    press('i')
    await nextTick()
    expect(wrapper.find('#new-input-name').exists()).toBe(false)
    await wrapper.find('[data-action="inputs"]').trigger('click')
    expect(wrapper.find('#new-input-name').exists()).toBe(true)
    textarea().focus()
    textarea().setSelectionRange(6, 11)
    press('i')
    await nextFrame()
    expect(textarea().value).toBe('Hello *world*')
    expect(wrapper.find('#new-input-name').exists()).toBe(true)
  })

  it.each([
    ['formatBold', 'Bold (Ctrl+B)', 'Hello **world**', 15, 15],
    ['formatHeading', 'Heading', '#Hello world', 7, 7],
    ['formatCode', 'Inline Code', 'Hello `world`', 13, 13],
    ['formatCodeBlock', 'Code Block', 'Hello ```\nworld\n```', 19, 19],
    ['formatLink', 'Link', 'Hello [world](url)', 14, 17],
    ['formatList', 'Bullet List', '- Hello world', 8, 8],
    ['formatQuote', 'Quote', '> Hello world', 8, 8],
  ])('%s from the toolbar works on the selection', async (_event, title, text, start, end) => {
    await mountEditor()
    textarea().setSelectionRange(6, 11)
    await wrapper.find(`button[title="${title}"]`).trigger('click')
    await nextFrame()
    expect([textarea().value, textarea().selectionStart, textarea().selectionEnd]).toEqual([text, start, end])
    expect(document.activeElement).toBe(textarea())
  })

  it('keeps a selection made right after a toolbar edit, before the page has painted', async () => {
    await mountEditor()
    textarea().setSelectionRange(6, 11)
    await wrapper.find('button[title="Bold (Ctrl+B)"]').trigger('click')
    expect([textarea().value, textarea().selectionStart, textarea().selectionEnd]).toEqual(['Hello **world**', 15, 15])
    textarea().setSelectionRange(0, 5)
    await nextFrame()
    await nextFrame()
    expect([textarea().value, textarea().selectionStart, textarea().selectionEnd]).toEqual(['Hello **world**', 0, 5])
  })

  it('makes bold from the b key without focus, and inserts placeholders from the input panel', async () => {
    await mountEditor()
    textarea().setSelectionRange(0, 0)
    textarea().blur()
    expect(press('b').defaultPrevented).toBe(true)
    await nextFrame()
    expect(textarea().value).toBe('**bold text**Hello world')
    expect(textarea().value.slice(textarea().selectionStart, textarea().selectionEnd)).toBe('bold text')

    await wrapper.find('#new-input-name').setValue('topic')
    await wrapper.find('#new-input-name').trigger('keydown', { key: 'Enter' })
    textarea().setSelectionRange(2, 11)
    await wrapper.find('[data-input="topic"] button[title="Insert placeholder"]').trigger('click')
    await nextFrame()
    expect(textarea().value).toBe('**{{ topic }}**Hello world')
    expect(wrapper.find('[data-input="topic"]').text()).not.toContain('Not used in template')
  })

  it('switches tabs through the guard, also on the active tab, and keeps the edits on Discard', async () => {
    await mountEditor()
    const tab = (name: string) => wrapper.find(`[data-tab="${name}"]`)
    await tab('variant').trigger('click')
    expect(tab('variant').attributes('aria-selected')).toBe('true')
    await tab('edit').trigger('click')

    await type('Edited')
    await tab('edit').trigger('click')
    expect(guard.showDialog.value).toBe(true)
    guard.handleDiscard()
    await nextTick()
    expect(tab('edit').attributes('aria-selected')).toBe('true')
    expect(guard.hasUnsavedChanges.value).toBe(true)

    await type('Edited again')
    await tab('variant').trigger('click')
    expect(guard.showDialog.value).toBe(true)
    expect(tab('edit').attributes('aria-selected')).toBe('true')
    guard.handleDiscard()
    await nextTick()
    expect(tab('variant').attributes('aria-selected')).toBe('true')
    expect(wrapper.find('textarea').exists()).toBe(false)
    // No text area in this tab: b does nothing.
    press('b')
    await tab('edit').trigger('click')
    expect(textarea().value).toBe('Edited again')
  })

  it('holds the navigation when the guard saves and the save fails', async () => {
    await mountEditor()
    await type('Edited')
    await wrapper.find('[data-tab="variant"]').trigger('click')
    store.saveTemplate.mockResolvedValue({ status: 'failed', error: 'Permission denied (os error 13)' })
    await expect(guard.handleSave()).rejects.toThrow()
    await nextTick()
    expect(wrapper.find('[data-tab="edit"]').attributes('aria-selected')).toBe('true')
    expect(guard.hasUnsavedChanges.value).toBe(true)

    store.saveTemplate.mockResolvedValue({ status: 'saved' })
    await guard.handleSave()
    await nextTick()
    expect(wrapper.find('[data-tab="variant"]').attributes('aria-selected')).toBe('true')
  })

  it('stops listening to keys when removed', async () => {
    await mountEditor()
    wrapper.unmount()
    expect(press('p').defaultPrevented).toBe(false)
  })
})
