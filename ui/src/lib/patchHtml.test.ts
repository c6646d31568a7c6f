// @vitest-environment jsdom
import { describe, expect, it } from 'vitest'
import { patchHtml } from './patchHtml'

describe('patchHtml', () => {
  it.each([
    ['<p>a</p>\n<p>b</p>\n<p>c</p>', '<p>a</p>\n<p>bx</p>\n<p>c</p>', ['<p>a</p>', '<p>c</p>']],
    ['<p>a</p>\n<p>c</p>', '<p>a</p>\n<p>b</p>\n<p>c</p>', ['<p>a</p>', '<p>c</p>']],
    ['<p>a</p>\n<p>b</p>\n<p>c</p>', '<p>a</p>\n<p>c</p>', ['<p>a</p>', '<p>c</p>']],
    ['<p>a</p><p>a</p>', '<p>a</p><p>a</p><p>a</p>', ['<p>a</p>', '<p>a</p>']],
    ['text <span class="x">{{ a }}</span> more', 'text <span class="x">{{ a }}</span> more!', ['<span class="x">{{ a }}</span>']],
    ['', '<p>new</p>', []],
    ['<p>old</p>', '', []],
    ['<p>same</p>', '<p>same</p>', ['<p>same</p>']],
    ['<h2>t</h2><ul><li>a</li></ul>', '<h2>t</h2><ul><li>a</li><li>b</li></ul>', ['<h2>t</h2>']],
  ])('%j to %j: the children innerHTML would give, the equal ones kept', (before, after, kept) => {
    const element = document.createElement('div')
    element.innerHTML = before
    const old = [...element.childNodes]
    patchHtml(element, after)
    expect(element.innerHTML).toBe(after)
    const reused = [...element.childNodes].filter((node) => old.includes(node))
    expect(reused.map((node) => (node as Element).outerHTML).filter(Boolean)).toEqual(kept)
  })
})
