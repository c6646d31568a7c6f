import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { defineComponent, h } from 'vue'
import { mount, type VueWrapper } from '@vue/test-utils'
import type { ElectronAPI } from '@/bridge'
import { useDeepLinkImport } from './useDeepLinkImport'

const User = defineComponent({
  setup(_, { expose }) {
    const state = useDeepLinkImport()
    expose({ close: state.closeImportDialog })
    return () => h('p', `${state.importDialogOpen.value} ${state.importUrl.value}`)
  },
})

let send: (url: string) => void
const unsubscribe = vi.fn()
const onDeepLinkImport = vi.fn((callback: (url: string) => void) => {
  send = callback
  return unsubscribe
})
let mounted: VueWrapper[] = []
const mountUser = () => {
  const wrapper = mount(User)
  mounted.push(wrapper)
  return wrapper
}

beforeEach(() => {
  onDeepLinkImport.mockClear()
  unsubscribe.mockClear()
  window.electronAPI = { onDeepLinkImport } as unknown as ElectronAPI
})

afterEach(() => {
  for (const wrapper of mounted) wrapper.unmount()
  mounted = []
  delete window.electronAPI
})

describe('useDeepLinkImport', () => {
  it('opens the dialog with each delivered link and clears it on close', async () => {
    const wrapper = mountUser()
    expect(wrapper.text()).toBe('false')
    send('https://example.com/a.md')
    await wrapper.vm.$nextTick()
    expect(wrapper.text()).toBe('true https://example.com/a.md')
    send('https://example.com/b.md')
    await wrapper.vm.$nextTick()
    expect(wrapper.text()).toBe('true https://example.com/b.md')

    ;(wrapper.vm as unknown as { close(): void }).close()
    await wrapper.vm.$nextTick()
    expect(wrapper.text()).toBe('false')
  })

  it('holds one subscription for all mounted users and ends it with the last', () => {
    const first = mountUser()
    const second = mountUser()
    expect(onDeepLinkImport).toHaveBeenCalledOnce()
    first.unmount()
    expect(unsubscribe).not.toHaveBeenCalled()
    second.unmount()
    expect(unsubscribe).toHaveBeenCalledOnce()
    mounted = []

    mountUser()
    expect(onDeepLinkImport).toHaveBeenCalledTimes(2)
  })

  it('does nothing without a bridge', () => {
    delete window.electronAPI
    const wrapper = mountUser()
    wrapper.unmount()
    mounted = []
    expect(unsubscribe).not.toHaveBeenCalled()
  })
})
