import { afterAll, beforeAll, describe, expect, it, vi } from 'vitest'
import { mount } from '@vue/test-utils'
import App from './App.vue'

// The root component checks for updates and listens to the menu as it mounts; here no feed and no menu answer.
vi.mock('@/shell', async (importOriginal) => ({
  ...(await importOriginal<typeof import('@/shell')>()),
  check: async () => null,
  listen: async () => () => {},
}))

// The title bar starts the page-long iCloud poll; a real one would outlive this file and fire without a window.
beforeAll(() => vi.useFakeTimers({ toFake: ['setInterval'] }))
afterAll(() => vi.useRealTimers())

describe('App', () => {
  it('mounts the layout as the column below the title bar', () => {
    const wrapper = mount(App)
    expect(wrapper.classes()).toEqual(['flex', 'h-screen', 'flex-col'])
    expect(wrapper.element.firstElementChild?.classList).toContain('title-bar')
    expect(wrapper.get('h1').text()).toBe('Quillforge')
    expect(wrapper.get('.min-h-0.flex-1').text()).toContain('Choose a Library Folder')
    wrapper.unmount()
    vi.useRealTimers()
  })
})
