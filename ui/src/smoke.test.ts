import { describe, expect, it } from 'vitest'
import { mount } from '@vue/test-utils'
import App from './App.vue'

describe('App', () => {
  it('mounts the layout as the column below the title bar', () => {
    const wrapper = mount(App)
    expect(wrapper.classes()).toEqual(['flex', 'h-screen', 'flex-col'])
    expect(wrapper.get('.min-h-0.flex-1').text()).toContain('Choose a Library Folder')
    wrapper.unmount()
  })
})
