// @vitest-environment happy-dom
// Focus moves need happy-dom: in jsdom, which lays nothing out, the focus trap finds no field it can focus.
import { mount } from '@vue/test-utils'
import { describe, expect, it, vi } from 'vitest'
import { nextTick } from 'vue'
import NewGroupDialog from './NewGroupDialog.vue'
import NewTemplateDialog from './NewTemplateDialog.vue'

const panel = () => document.body.querySelector('[role="dialog"]') as HTMLElement
const field = () => panel().querySelector('input') as HTMLInputElement
const createButton = () => [...panel().querySelectorAll('button')].find((b) => b.textContent?.trim() === 'Create')!

async function type(text: string) {
  field().value = text
  field().dispatchEvent(new Event('input'))
  await nextTick()
}

describe('the new-item dialogs', () => {
  it('creates the trimmed name by the button or Enter, and not while only spaces are typed', async () => {
    const wrapper = mount(NewGroupDialog, { props: { open: true }, attachTo: document.body })
    await nextTick()
    expect(panel().textContent).toContain('New Group')
    expect(field().placeholder).toBe('Group name')
    await type('   ')
    expect(createButton().disabled).toBe(true)
    field().dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter' }))
    expect(wrapper.emitted('create')).toBeUndefined()

    await type('  Work  ')
    expect(createButton().disabled).toBe(false)
    createButton().click()
    const enter = new KeyboardEvent('keydown', { key: 'Enter', cancelable: true })
    field().dispatchEvent(enter)
    expect(enter.defaultPrevented).toBe(true)
    expect(wrapper.emitted('create')).toEqual([['Work'], ['Work']])
    expect(wrapper.emitted('update:open')).toEqual([[false], [false]])
    wrapper.unmount()
  })

  it('shows an empty, focused field each time it opens, and closes on Cancel', async () => {
    const wrapper = mount(NewTemplateDialog, { props: { open: true, groupName: 'Work' }, attachTo: document.body })
    await nextTick()
    expect(panel().textContent).toContain('Creating template in "Work"')
    expect(field().placeholder).toBe('Template name')
    await type('Draft')
    ;[...panel().querySelectorAll('button')].find((b) => b.textContent?.trim() === 'Cancel')!.click()
    expect(wrapper.emitted('update:open')).toEqual([[false]])
    await wrapper.setProps({ open: false })
    await wrapper.setProps({ open: true, groupName: '' })
    await nextTick()
    expect(field().value).toBe('')
    await vi.waitFor(() => expect(document.activeElement).toBe(field()))
    expect(panel().textContent).not.toContain('Creating template in')
    wrapper.unmount()
  })
})
