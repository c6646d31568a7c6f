import { mount } from '@vue/test-utils'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { defineComponent, h, nextTick, ref } from 'vue'
import { TRAILING_LENGTH, useTrailingText } from './useTrailingText'

function follow(start: string) {
  const source = ref(start)
  let shown!: ReturnType<typeof useTrailingText>
  const wrapper = mount(
    defineComponent({
      setup() {
        shown = useTrailingText(source)
        return () => h('div')
      },
    }),
  )
  return { source, shown: () => shown.value, wrapper }
}

const long = 'x'.repeat(TRAILING_LENGTH)

beforeEach(() => vi.useFakeTimers({ toFake: ['requestAnimationFrame', 'cancelAnimationFrame', 'setTimeout', 'clearTimeout'] }))
afterEach(() => vi.useRealTimers())

describe('useTrailingText', () => {
  it('follows a short text at once', async () => {
    const { source, shown } = follow('a')
    await vi.runAllTimersAsync()
    source.value = 'ab'
    await nextTick()
    expect(shown()).toBe('ab')
  })

  it('follows a long text after the frame, with the latest text, and at once again when it is short', async () => {
    const { source, shown } = follow('a')
    await vi.runAllTimersAsync()
    source.value = `${long}1`
    await nextTick()
    source.value = `${long}12`
    await nextTick()
    expect(shown()).toBe('a')
    await vi.runAllTimersAsync()
    expect(shown()).toBe(`${long}12`)
    source.value = `${long}123`
    await nextTick()
    // Shortened before the frame came: the short text shows at once and the long one never comes after it.
    source.value = 'b'
    await nextTick()
    await vi.runAllTimersAsync()
    expect(shown()).toBe('b')
  })

  it.each([
    ['a short', 'a'],
    ['a long', long],
  ])('starts with %s text after the first frame', async (_name, start) => {
    const { shown } = follow(start)
    expect(shown()).toBe('')
    await vi.runAllTimersAsync()
    expect(shown()).toBe(start)
  })

  it('leaves nothing behind once its owner is gone', async () => {
    const { source, shown, wrapper } = follow('a')
    await vi.runAllTimersAsync()
    source.value = long
    await nextTick()
    wrapper.unmount()
    await vi.runAllTimersAsync()
    expect(shown()).toBe('a')
  })
})
