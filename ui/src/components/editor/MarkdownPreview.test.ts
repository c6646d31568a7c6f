import { mount } from '@vue/test-utils'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import MarkdownPreview from './MarkdownPreview.vue'

const shell = vi.hoisted(() => ({ openUrl: vi.fn() }))
vi.mock('@/shell', () => shell)

// Relative addresses resolve against the app's own origin, as in the window.
const base = document.createElement('base')
base.href = 'app://localhost/'
beforeEach(() => {
  shell.openUrl.mockReset().mockResolvedValue(undefined)
  document.head.append(base)
})
afterEach(() => base.remove())

// The preview is rendered in the markdown worker, a frame or more after its text.
const shown = (condition: () => boolean) => vi.waitUntil(condition, { timeout: 30_000, interval: 5 })

describe('MarkdownPreview links', () => {
  it.each([
    ['[a](other.md)', null],
    ['[a](/index.html)', null],
    ['[a](#top)', null],
    ['[a](https://example.com/x)', 'https://example.com/x'],
    ['<https://example.com>', 'https://example.com/'],
    ['[**bold** inside](http://example.com)', 'http://example.com/'],
    ['[a](mailto:someone@example.com)', 'mailto:someone@example.com'],
    ['[a](ftp://example.com)', null],
  ])('%s: the click never navigates, an outside address goes to the opener (%s)', async (markdown, opened) => {
    const wrapper = mount(MarkdownPreview, { props: { content: markdown } })
    await shown(() => wrapper.find('[data-preview] a').exists())
    // The innermost element, as a real click on the link's text would hit.
    const target = wrapper.find('[data-preview] a').element.querySelector('strong') ?? wrapper.find('[data-preview] a').element
    const event = new MouseEvent('click', { bubbles: true, cancelable: true })
    target.dispatchEvent(event)
    expect(event.defaultPrevented).toBe(true)
    expect(shell.openUrl.mock.calls).toEqual(opened === null ? [] : [[opened]])
  })

  it('leaves clicks outside links alone', async () => {
    const wrapper = mount(MarkdownPreview, { props: { content: 'plain text' } })
    await shown(() => wrapper.find('[data-preview] p').exists())
    const event = new MouseEvent('click', { bubbles: true, cancelable: true })
    wrapper.find('[data-preview] p').element.dispatchEvent(event)
    expect(event.defaultPrevented).toBe(false)
  })
})
