import { describe, expect, it, vi } from 'vitest'
import { mount } from '@vue/test-utils'
import App from './App.vue'

describe('App', () => {
  it('mounts the layout as the column below the title bar', () => {
    // The title bar's status poll would outlive the test page.
    vi.useFakeTimers({ toFake: ['setInterval'] })
    const wrapper = mount(App)
    expect(wrapper.classes()).toEqual(['flex', 'h-screen', 'flex-col'])
    expect(wrapper.element.firstElementChild?.classList).toContain('title-bar')
    expect(wrapper.get('h1').text()).toBe('Quillforge')
    expect(wrapper.get('.min-h-0.flex-1').text()).toContain('Choose a Library Folder')
    wrapper.unmount()
    vi.useRealTimers()
  })
})
