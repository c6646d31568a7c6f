import { flushPromises, mount, type VueWrapper } from '@vue/test-utils'
import { afterEach, describe, expect, it, vi } from 'vitest'
import type { Instance } from '@/bridge/records'
import { SLICE } from '@/composables/useProgressiveCount'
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

let wrapper: VueWrapper
afterEach(() => {
  wrapper?.unmount()
  vi.useRealTimers()
  vi.restoreAllMocks()
})

const names = () => wrapper.findAll('[data-variation-card] h4').map((heading) => heading.text())

describe('a long list of variations', () => {
  it('draws a slice first, the rest in later tasks in its order, and leaves no timer once drawn or gone', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'requestAnimationFrame', 'cancelAnimationFrame'] })
    const all = list(SLICE * 8 + 10)
    wrapper = mount(VariationList, { props: { instances: all, copiedId: null } })
    expect(names()).toEqual(list(SLICE).map((item) => item.name))
    await flushPromises()
    await vi.runOnlyPendingTimersAsync()
    expect(names().length).toBeGreaterThan(SLICE)
    await vi.runAllTimersAsync()
    expect(names()).toEqual(all.map((item) => item.name))
    expect(vi.getTimerCount()).toBe(0)

    await wrapper.setProps({ instances: list(SLICE * 3, 1000) })
    expect(names()).toHaveLength(SLICE)
    wrapper.unmount()
    await vi.runAllTimersAsync()
    expect(vi.getTimerCount()).toBe(0)
  })

  it('holds the page between two frames for about its budget, however cheap each step', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] })
    const frames: FrameRequestCallback[] = []
    vi.spyOn(window, 'requestAnimationFrame').mockImplementation((frame) => frames.push(frame))
    // Drawing a card holds the page for a millisecond.
    let now = 0
    vi.spyOn(performance, 'now').mockImplementation(() => now)
    const all = list(SLICE * 12).map((card) => Object.defineProperty({ ...card }, 'name', { get: () => ((now += 1), card.name) }))
    wrapper = mount(VariationList, { props: { instances: all, copiedId: null } })
    const holds: number[] = []
    while (names().length < all.length && holds.length < all.length) {
      const from = now
      await vi.runAllTimersAsync()
      holds.push(now - from)
      frames.shift()?.(now)
    }
    expect(names()).toHaveLength(all.length)
    expect(Math.max(...holds)).toBeLessThanOrEqual(150)
  })

  it('keeps what it shows when a card is deleted, so the view does not jump', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'requestAnimationFrame', 'cancelAnimationFrame'] })
    const all = list(SLICE * 3)
    wrapper = mount(VariationList, { props: { instances: all, copiedId: null } })
    await vi.runAllTimersAsync()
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

describe('a new answer of the list', () => {
  // The native side answers new records each time; an unchanged file has the same id and version.
  const read = (index: number, version = 'a'): Instance => ({ ...instance(index), version: `${index}${version}` })
  const answer = (indexes: number[]) => indexes.map((index) => read(index))
  const first = Array.from({ length: SLICE * 4 }, (_, index) => index)

  it.each([
    ['a deletion', answer(first.filter((index) => index !== SLICE + 5))],
    ['a new card at the top', answer([9999, ...first])],
    ['a save (its card moves to the top)', [read(SLICE * 2 + 3, 'b'), ...answer(first.filter((index) => index !== SLICE * 2 + 3))]],
  ])('draws again only the slice that %s touches', async (_, next) => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'requestAnimationFrame', 'cancelAnimationFrame'] })
    wrapper = mount(VariationList, { props: { instances: answer(first), copiedId: null } })
    await vi.runAllTimersAsync()
    // Drawing a card reads its name.
    let drawn = 0
    const counted = next.map((card) => Object.defineProperty({ ...card }, 'name', { get: () => (drawn++, card.name) }))
    await wrapper.setProps({ instances: counted })
    await vi.runAllTimersAsync()
    expect(names()).toEqual(next.map((card) => card.name))
    expect(drawn).toBeLessThanOrEqual(SLICE)
  })
})
