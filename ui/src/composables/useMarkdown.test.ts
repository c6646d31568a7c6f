import { mount } from '@vue/test-utils'
import createDOMPurify from 'dompurify'
import { Marked } from 'marked'
import { describe, expect, it, vi } from 'vitest'
import { defineComponent, h, nextTick, ref } from 'vue'
import { randomTexts } from '@/testing/randomTexts'
import { splitMarkdownBlocks } from './markdownBlocks'
import { PieceRenderer } from './pieceRenderer'
import { highlightHtml, sanitizeHtml } from './previewHtml'
import { useMarkdown } from './useMarkdown'

function preview(start: string, wanted = ref(Infinity)) {
  const source = ref(start)
  let markdown!: ReturnType<typeof useMarkdown>
  const wrapper = mount(
    defineComponent({
      setup() {
        markdown = useMarkdown(source, wanted)
        return () => h('div')
      },
    }),
  )
  return { source, blocks: () => markdown.renderedBlocks.value, markdown, wrapper }
}

const waitFor = (condition: () => boolean) => vi.waitUntil(condition, { timeout: 30_000, interval: 5 })

const stock = new Marked({ gfm: true, breaks: true })
const piecesOf = (text: string) => splitMarkdownBlocks(text).map((piece) => sanitizeHtml(stock.parse(piece, { async: false })))
const long = Array.from({ length: 120 }, (_, index) => `Paragraph ${index} for {{ name }}.\n\n`).join('')

describe('useMarkdown', () => {
  it('follows its source a frame behind, highlighting a placeholder inside a fenced block', async () => {
    const { source, markdown } = preview('hello')
    await waitFor(() => markdown.renderedHtml.value === '<p>hello</p>\n')
    source.value = '```\n{{ name }}\n```'
    await nextTick()
    // The change's own task leaves the preview as it was.
    expect(markdown.renderedHtml.value).toBe('<p>hello</p>\n')
    await waitFor(() => markdown.renderedHtml.value === '<pre><code>{{ name }}\n</code></pre>\n')
    expect(markdown.highlightedBlocks.value).toEqual(['<pre><code><mark class="placeholder-in-preview">{{ name }}</mark>\n</code></pre>\n'])
  })

  it('renders a long text piece by piece to what each piece renders to, and keeps what it showed until a change catches up', async () => {
    const { source, blocks } = preview(long)
    await waitFor(() => blocks().length === 120)
    expect(blocks()).toEqual(piecesOf(long))
    const changed = `Changed.\n\n${long}`
    source.value = changed
    await waitFor(() => {
      // Never fewer pieces than before, while the unchanged ones come back from the cache.
      expect(blocks().length).toBeGreaterThanOrEqual(120)
      return blocks()[0] === '<p>Changed.</p>\n'
    })
    await waitFor(() => blocks().length === 121)
    expect(blocks()).toEqual(piecesOf(changed))
  })

  it.each([
    ['past its deadline', `a${' _a_b'.repeat(40_000)}`],
    ['whose HTML is longer than is sanitised', `${'**b**'.repeat(8_000)}`],
  ])('shows a piece %s as its text, and the pieces after it rendered', async (_name, piece) => {
    const { blocks } = preview(`*first*\n\n${piece}\n\n*last*`)
    await waitFor(() => blocks().length === 3)
    expect(blocks()[0]).toBe('<p><em>first</em></p>\n')
    expect(blocks()[1]).toBe(`<p class="preview-unrendered">${piece}\n\n</p>\n`)
    expect(blocks()[2]).toBe('<p><em>last</em></p>\n')
  })

  it('shows the error paragraph when the renderer fails, and stops with its owner', async () => {
    const spy = vi.spyOn(PieceRenderer.prototype, 'render').mockResolvedValue({ failed: true })
    const { source, blocks, wrapper } = preview('x')
    await waitFor(() => blocks().length > 0)
    expect(blocks()).toEqual(['<p class="text-destructive">Error rendering markdown</p>'])
    spy.mockRestore()
    wrapper.unmount()
    source.value = 'y'
    await new Promise((resolve) => setTimeout(resolve, 300))
    expect(blocks()).toEqual(['<p class="text-destructive">Error rendering markdown</p>'])
  })

  it('renders only as far as wanted, a long piece by its lines up to there, and further once that grows', async () => {
    const wanted = ref(100)
    const lines = 'a line of the one long paragraph\n'.repeat(600)
    const { blocks } = preview(`${'one\n\n'.repeat(20)}${lines}\n\nlast`, wanted)
    // Pieces of five characters: the twentieth reaches 100, and no frame after it adds more.
    await waitFor(() => blocks().length >= 20)
    await new Promise((resolve) => setTimeout(resolve, 300))
    expect(blocks()).toEqual(Array(20).fill('<p>one</p>\n'))
    wanted.value = 1_000 + 100
    await waitFor(() => blocks().length === 21)
    expect(blocks()[20]).toBe(piecesOf(lines.slice(0, lines.lastIndexOf('\n', 1_000) + 1))[0])
    wanted.value = Infinity
    await waitFor(() => blocks().length === 22)
    expect(blocks().slice(20)).toEqual(piecesOf(`${lines}\n\nlast`))
  })
})

// The preview's HTML against stock marked, DOMPurify and the highlight replacements, each as a page built without
// this renderer would use them, on random texts: their pieces go through the worker a few hundred at a time.
describe('the preview against stock rendering', () => {
  const purify = createDOMPurify(window)
  const PREVIEW_CLASSES = ['variant-placeholder', 'variant-filled', 'variant-excluded', 'placeholder-in-preview']
    .concat(['conditional-tag', 'if-tag', 'else-tag', 'endif-tag'])
  purify.addHook('uponSanitizeAttribute', (node, data) => {
    if (data.attrName !== 'class') return
    const kept = ['SPAN', 'MARK'].includes(node.nodeName) ? data.attrValue.split(' ').filter((name) => PREVIEW_CLASSES.includes(name)) : []
    if (kept.length > 0) data.attrValue = kept.join(' ')
    else data.keepAttr = false
  })
  const ALLOWED_TAGS = ['p', 'br', 'strong', 'em', 'code', 'pre', 'blockquote', 'ul', 'ol', 'li', 'a', 'h1', 'h2', 'h3', 'h4', 'h5', 'h6', 'span', 'mark']
  const highlight = (html: string) =>
    html
      .replace(/(\{\{\s*[\w_]+\s*\}\})/g, '<mark class="placeholder-in-preview">$1</mark>')
      .replace(/(\{%\s*if\s+.+?\s*%\})/g, '<mark class="conditional-tag if-tag">$1</mark>')
      .replace(/(\{%\s*else\s*%\})/g, '<mark class="conditional-tag else-tag">$1</mark>')
      .replace(/(\{%\s*endif\s*%\})/g, '<mark class="conditional-tag endif-tag">$1</mark>')
  const expected = (text: string) =>
    highlight(purify.sanitize(stock.parse(text, { async: false }), { ALLOWED_TAGS, ALLOWED_ATTR: ['href', 'class'], ALLOW_DATA_ATTR: false }))

  // No link address among them: the page marks placeholders only outside tags, where the replacements would also
  // write into an address.
  const pieces = ['*', '_', '~', '**', '__', '`', '```', '#', '- ', '1. ', '> ', '|', ' ', '\n', '\n\n', '\t', '    ']
    .concat(['a', 'b', '.', '\\', '[a]', '{{ a }}', '{{b}}', '{% if a %}', '{% else %}', '{% endif %}', 'a@b.co', 'www.c.de', '&', 'é', '😀'])

  it('gives the same HTML for every piece that rendered in time', async () => {
    const { source, markdown } = preview('')
    const mismatches: string[] = []
    const texts = [...randomTexts(41, pieces, 1_200, 16)].map(([, text]) => text)
    for (let start = 0; start < texts.length; start += 240) {
      const text = texts.slice(start, start + 240).join('\n\n---\n\n')
      source.value = text
      await waitFor(() => markdown.renderedBlocks.value.length === splitMarkdownBlocks(text).length && markdown.renderedHtml.value.endsWith(piecesOf(text).at(-1)!))
      const shown = markdown.highlightedBlocks.value
      splitMarkdownBlocks(text).forEach((piece, index) => {
        if (!shown[index].startsWith('<p class="preview-unrendered">') && shown[index] !== expected(piece)) mismatches.push(piece)
      })
      // The pieces joined are the whole text's rendering.
      if (!shown.some((html) => html.startsWith('<p class="preview-unrendered">'))) expect(shown.join('')).toBe(expected(text))
    }
    expect(mismatches).toEqual([])
  }, 120_000)
})
