import { mount } from '@vue/test-utils'
import { describe, expect, it, vi } from 'vitest'
import { defineComponent, h, nextTick, ref } from 'vue'
import { painted } from '@/testing/painted'
import { splitMarkdownBlocks } from './markdownBlocks'
import { highlightHtml, renderMarkdown } from './useMarkdown'
import { useSlicedPreview } from './useSlicedPreview'

function preview(start: string, wanted = ref(Infinity)) {
  const source = ref(start)
  let shown!: ReturnType<typeof useSlicedPreview>
  const wrapper = mount(
    defineComponent({
      setup() {
        shown = useSlicedPreview(source, wanted)
        return () => h('div')
      },
    }),
  )
  return { source, shown: () => shown.value, wrapper }
}

const long = Array.from({ length: 300 }, (_, index) => `Paragraph ${index} for {{ name }}.\n\n`).join('')
const whole = (text: string) => splitMarkdownBlocks(text).map((piece) => highlightHtml(renderMarkdown(piece)))

describe('useSlicedPreview', () => {
  it('shows a short text with the change that brought it', async () => {
    const { source, shown } = preview('# Hi {{ a }}')
    expect(shown()).toEqual(whole('# Hi {{ a }}'))
    source.value = 'plain'
    await nextTick()
    expect(shown()).toEqual(['<p>plain</p>\n'])
  })

  it('renders a long text over several frames, to what the whole rendering gives', async () => {
    const { shown } = preview(long)
    const first = shown().length
    expect(first).toBeGreaterThan(0)
    expect(first).toBeLessThan(300)
    await vi.waitUntil(() => shown().length === 300, { timeout: 60_000, interval: 10 })
    expect(shown()).toEqual(whole(long))
  })

  it('keeps what it showed until a changed text catches up with it, and stops with its owner', async () => {
    const { source, shown, wrapper } = preview(long)
    await vi.waitUntil(() => shown().length === 300, { timeout: 60_000, interval: 10 })
    const changed = `Changed.\n\n${long}`
    source.value = changed
    await nextTick()
    // Never fewer pieces than before, while the unchanged ones come back from the cache.
    await vi.waitUntil(
      () => {
        expect(shown().length).toBeGreaterThanOrEqual(300)
        return shown()[0] === '<p>Changed.</p>\n'
      },
      { timeout: 60_000, interval: 1 },
    )
    await vi.waitUntil(() => shown().length === 301, { timeout: 60_000, interval: 10 })
    expect(shown()).toEqual(whole(changed))
    source.value = `${long}more`
    await nextTick()
    wrapper.unmount()
    const left = shown()
    await new Promise((resolve) => setTimeout(resolve, 200))
    expect(shown()).toBe(left)
  })

  it('renders only as far as wanted, and further once that grows', async () => {
    const wanted = ref(100)
    const { shown } = preview('one\n\n'.repeat(20) + 'a'.repeat(200) + '\n\nlast', wanted)
    // Pieces of five characters: the twentieth reaches 100, and no frame after it adds more.
    await vi.waitUntil(() => shown().length >= 20, { timeout: 60_000, interval: 10 })
    await painted()
    await painted()
    expect(shown()).toEqual(Array(20).fill('<p>one</p>\n'))
    wanted.value = Infinity
    await vi.waitUntil(() => shown().length === 22, { timeout: 60_000, interval: 10 })
    expect(shown()[21]).toBe('<p>last</p>\n')
  })

  it('shows the lines of a long piece up to what is wanted, and the whole piece once all is wanted', async () => {
    const wanted = ref(1_000)
    const lines = 'a line of the one long paragraph\n'.repeat(3_000)
    const { shown } = preview(lines, wanted)
    expect(shown()).toEqual(whole(lines.slice(0, lines.lastIndexOf('\n', 1_000) + 1)))
    wanted.value = Infinity
    await vi.waitUntil(() => shown()[0].length > 10_000, { timeout: 60_000, interval: 10 })
    expect(shown()).toEqual(whole(lines))
  })
})
