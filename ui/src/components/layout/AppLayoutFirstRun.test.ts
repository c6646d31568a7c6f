import { flushPromises, mount } from '@vue/test-utils'
import { describe, expect, it } from 'vitest'
import { nextTick } from 'vue'
import { installFakeBridge } from '@/testing/fakeBridge'
import AppLayout from './AppLayout.vue'

describe('AppLayout on a machine without a library', () => {
  it('shows the choose-folder screen, then loading, then the chosen library', async () => {
    const bridge = installFakeBridge()
    bridge.getRootFolder.mockResolvedValue(null)
    const wrapper = mount(AppLayout, { attachTo: document.body })
    await flushPromises()
    expect(wrapper.text()).toContain('Choose a Library Folder')
    expect(wrapper.text()).toContain(
      'Select a folder to store your prompt library. Each subfolder will become a group, and templates are stored as markdown files.',
    )
    let answer!: (folder: string) => void
    bridge.selectRootFolder.mockReturnValue(new Promise((resolve) => (answer = resolve)))
    let groups!: (list: unknown[]) => void
    bridge.getGroups.mockReturnValue(new Promise((resolve) => (groups = resolve)))
    await wrapper.get('button').trigger('click')
    answer('/lib')
    await flushPromises()
    expect(wrapper.text()).toBe('Loading...')
    groups([{ id: 'email', name: 'Email', templates: [{ id: 'welcome', name: 'Welcome' }] }, { id: 'empty', name: 'Empty', templates: [] }])
    await flushPromises()
    await nextTick()
    expect(wrapper.text()).toContain('Select a group to get started')
    expect(wrapper.text()).toContain('Select a group from the sidebar to view its templates')
    expect(wrapper.findAll('[role="listbox"] button').map((b) => b.text())).toEqual(['Email1', 'Empty'])
    wrapper.unmount()
  })
})
