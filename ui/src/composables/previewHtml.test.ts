import { Marked } from 'marked'
import { describe, expect, it } from 'vitest'
import { highlightHtml, sanitizeHtml, unrenderedHtml } from './previewHtml'

// The worker's renderer, run here: what the sanitiser is handed in the page.
const stock = new Marked({ gfm: true, breaks: true })
const shown = (source: string) => sanitizeHtml(stock.parse(source, { async: false }))

/** Parses the HTML the way the preview shows it and lists everything that could act or load. */
function activeParts(html: string): string[] {
  const box = document.createElement('div')
  box.innerHTML = html
  const found: string[] = []
  for (const element of box.querySelectorAll('*')) {
    const tag = element.tagName.toLowerCase()
    if (!['p', 'br', 'strong', 'em', 'code', 'pre', 'blockquote', 'ul', 'ol', 'li', 'a', 'span', 'mark'].includes(tag) && !/^h[1-6]$/.test(tag))
      found.push(`<${tag}>`)
    for (const attribute of element.attributes) {
      if (attribute.name !== 'href' && attribute.name !== 'class') found.push(`${tag}[${attribute.name}]`)
      if (attribute.name === 'href' && /^\s*(javascript|data|vbscript):/i.test(attribute.value)) found.push(`href=${attribute.value}`)
    }
  }
  return found
}

// Runs in the tests' default environment: one whose DOM the sanitiser cannot use (happy-dom keeps styles and script
// links) would let every sanitising test pass against no sanitising at all.
describe('the test environment', () => {
  it('lets the sanitiser remove script links and styles', () => {
    const html = shown('<a href="javascript:alert(1)">go</a> <span style="position:fixed;inset:0">cover</span>')
    expect(html).toContain('go')
    expect(html).toContain('cover')
    expect(html).not.toMatch(/javascript:|style=|position/i)
  })
})

describe('sanitizeHtml on hostile input', () => {
  it.each([
    ['script element', '<script>window.__ran = 1</script>hello', 'hello'],
    ['event attribute', '<img src="x" onerror="window.__ran = 1">', ''],
    ['event attribute on an allowed tag', '<p onclick="window.__ran = 1">p</p>', 'p'],
    ['javascript: link in markdown', '[go](javascript:alert(1))', 'go'],
    ['javascript: link in HTML', '<a href="JaVaScRiPt:alert(1)">go</a>', 'go'],
    ['entity-encoded javascript: link', '<a href="&#106;avascript:alert(1)">go</a>', 'go'],
    ['data: link', '<a href="data:text/html;base64,PHNjcmlwdD4=">go</a>', 'go'],
    ['svg with script', '<svg onload="window.__ran = 1"><script>window.__ran = 1</script><text>t</text></svg>', ''],
    ['iframe', '<iframe src="https://example.com"></iframe>after', 'after'],
    ['style element and attribute', '<style>body{display:none}</style><p style="color:red">s</p>', 's'],
    ['form', '<form action="https://example.com"><button>send</button></form>', 'send'],
    ['image in markdown', '![x](https://example.com/x.png)', ''],
    ['nested tags', '<div><p><b onmouseover="x()">bold</b><iframe><script>x()</script></iframe></p></div>', 'bold'],
    ['broken tags', '<img src=x onerror=alert(1)//<a href="javascript:x">t', ''],
    ['mutation through noscript', '<noscript><p title="</noscript><img src=x onerror=alert(1)>">', ''],
    ['placeholder in a link address', '<a href="{{ x }}&quot;><img src=x onerror=alert(1)>">l</a>', 'l'],
    ['placeholder in a markdown link', '[l]({{x}}"onmouseover="alert(1))', ''],
  ])('%s comes out inert', (_name, source, text) => {
    for (const html of [shown(source), highlightHtml(shown(source))]) {
      expect(activeParts(html)).toEqual([])
      if (text) expect(html).toContain(text)
    }
  })

  it('shows a piece that was not rendered as inert text', () => {
    const html = highlightHtml(unrenderedHtml('<img src=x onerror=alert(1)> & {{ a }}'))
    expect(activeParts(html)).toEqual([])
    expect(html).toBe('<p class="preview-unrendered">&lt;img src=x onerror=alert(1)&gt; &amp; <mark class="placeholder-in-preview">{{ a }}</mark></p>\n')
  })
})

describe('sanitizeHtml', () => {
  it.each([
    ['a preview class among own ones keeps only the preview classes, in order', '<span class="mine variant-filled x if-tag">v</span>', '<span class="variant-filled if-tag">v</span>'],
    ['a span with only its own classes loses them', '<span class="fixed inset-0 z-50">v</span>', '<span>v</span>'],
    ['a mark is reduced too', '<mark class="a conditional-tag">v</mark>', '<mark class="conditional-tag">v</mark>'],
    ['no other element keeps a class, not even a preview one', '<a href="https://a.example/" class="fixed inset-0 variant-filled">v</a>', '<a href="https://a.example/">v</a>'],
    ['classes split at single spaces only', '<span class="a  variant-filled">v</span>', '<span class="variant-filled">v</span>'],
    ['data attributes are dropped', '<span data-state="open" data-side="top" class="if-tag">v</span>', '<span class="if-tag">v</span>'],
  ])('%s', (_name, source, expected) => {
    // marked puts inline HTML into a paragraph of its own.
    expect(shown(source).replace(/^<p>(.*)<\/p>\n$/, '$1')).toBe(expected)
  })
})

describe('highlightHtml', () => {
  it.each([
    ['placeholders with any spacing', '<p>{{a}} and {{  b_c  }}</p>', '<p><mark class="placeholder-in-preview">{{a}}</mark> and <mark class="placeholder-in-preview">{{  b_c  }}</mark></p>'],
    ['not a name', '<p>{{ a-b }} {{}}</p>', '<p>{{ a-b }} {{}}</p>'],
    [
      'tags in order, a placeholder inside a condition nested',
      '<p>{% if {{ a }} %}x{%else%}y{% endif %}</p>',
      '<p><mark class="conditional-tag if-tag">{% if <mark class="placeholder-in-preview">{{ a }}</mark> %}</mark>x<mark class="conditional-tag else-tag">{%else%}</mark>y<mark class="conditional-tag endif-tag">{% endif %}</mark></p>',
    ],
    ['inside code', '<pre><code>{{ x }}\n</code></pre>', '<pre><code><mark class="placeholder-in-preview">{{ x }}</mark>\n</code></pre>'],
    ['attribute values untouched', '<a href="{{ u }}" class="k">{{ u }}</a>', '<a href="{{ u }}" class="k"><mark class="placeholder-in-preview">{{ u }}</mark></a>'],
    ['a quoted ">" in an attribute', '<a href="x>{{ u }}">t</a>', '<a href="x>{{ u }}">t</a>'],
  ])('%s', (_name, html, expected) => {
    expect(highlightHtml(html)).toBe(expected)
  })
})
