import { mount, type VueWrapper } from '@vue/test-utils'
import { afterEach, describe, expect, it, vi } from 'vitest'
import { nextTick } from 'vue'
import type { Instance } from '@/bridge/records'
import { SLICE } from './useProgressiveCount'
import VariationList from './VariationList.vue'

const instance = (index: number): Instance => ({
  id: `v${index}`,
  name: `Variation ${index}`,
  content: '',
  inputs: new Map(),
  values: new Map(),
  updatedAt: '2025-01-31T08:05:00.000Z',
})
const list = (count: number, from = 0) => Array.from({ length: count }, (_, index) => instance(from + index))

// Animation frames run when the test says so, and those still asked for are counted.
const frames = new Map<number, FrameRequestCallback>()
let nextFrame = 1
function fakeFrames() {
  vi.spyOn(window, 'requestAnimationFrame').mockImplementation((callback) => {
    frames.set(nextFrame, callback)
    return nextFrame++
  })
  vi.spyOn(window, 'cancelAnimationFrame').mockImplementation((id) => void frames.delete(id))
}
async function runFrame() {
  const pending = [...frames]
  frames.clear()
  for (const [, callback] of pending) callback(performance.now())
  await nextTick()
}

let wrapper: VueWrapper
afterEach(() => {
  wrapper?.unmount()
  frames.clear()
  vi.restoreAllMocks()
})

const names = () => wrapper.findAll('[data-variation-card] h4').map((heading) => heading.text())

describe('a long list of variations', () => {
  it('draws a slice at a time in its order, and leaves no frame asked for once drawn or gone', async () => {
    fakeFrames()
    wrapper = mount(VariationList, { props: { instances: list(SLICE * 2 + 10), copiedId: null } })
    expect(names()).toEqual(list(SLICE).map((item) => item.name))
    await runFrame()
    expect(names()).toHaveLength(SLICE * 2)
    await runFrame()
    expect(names()).toEqual(list(SLICE * 2 + 10).map((item) => item.name))
    expect(frames.size).toBe(0)

    await wrapper.setProps({ instances: list(SLICE * 3, 1000) })
    expect(names()).toHaveLength(SLICE)
    wrapper.unmount()
    expect(frames.size).toBe(0)
  })

  it('keeps what it shows when a card is deleted, so the view does not jump', async () => {
    fakeFrames()
    const all = list(SLICE * 3)
    wrapper = mount(VariationList, { props: { instances: all, copiedId: null } })
    await runFrame()
    await runFrame()
    await wrapper.setProps({ instances: all.filter((_, index) => index !== 5) })
    expect(names()).toHaveLength(SLICE * 3 - 1)
  })

  it('gives only the card under the pointer its buttons, and shows each card\'s date', async () => {
    wrapper = mount(VariationList, { props: { instances: list(3), copiedId: 'v1' } })
    expect(wrapper.findAll('button')).toHaveLength(0)
    await wrapper.findAll('[data-variation-card]')[1].find('h4').trigger('pointerover')
    expect(wrapper.findAll('[data-variation-card]')[1].findAll('button').map((button) => button.attributes('title'))).toEqual([
      'Copied!',
      'Delete variation',
    ])
    expect(wrapper.findAll('button')).toHaveLength(2)
    await wrapper.find('div').trigger('pointerleave')
    expect(wrapper.findAll('button')).toHaveLength(0)
    expect(wrapper.get('[data-variation-card]').text()).toMatch(/Jan 31, 2025, \d\d:\d\d [AP]M/)
  })
})
