import { mount } from '@vue/test-utils'
import { describe, expect, it } from 'vitest'
import { nextTick } from 'vue'
import UnsavedChangesDialog from './UnsavedChangesDialog.vue'

describe('UnsavedChangesDialog', () => {
  it('offers Cancel, Discard and Save in this order, each closing after its own event', async () => {
    const wrapper = mount(UnsavedChangesDialog, { props: { open: true }, attachTo: document.body })
    await nextTick()
    const panel = document.body.querySelector('[role="dialog"]')!
    expect(panel.textContent).toContain('Unsaved Changes')
    expect(panel.textContent).toContain('You have unsaved changes. Would you like to save them before leaving?')
    const buttons = [...panel.querySelectorAll('button')]
    expect(buttons.map((b) => b.textContent?.trim())).toEqual(['Cancel', 'Discard', 'Save'])
    for (const b of buttons) b.click()
    const events = wrapper.emitted()
    expect(Object.keys(events).filter((name) => ['cancel', 'discard', 'save', 'update:open'].includes(name))).toEqual([
      'cancel',
      'update:open',
      'discard',
      'save',
    ])
    expect(events['update:open']).toEqual([[false], [false], [false]])

    // Escape only asks to close.
    document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' }))
    expect(events['update:open']).toHaveLength(4)
    expect(events.cancel).toHaveLength(1)
    wrapper.unmount()
  })
})
