import { describe, expect, it } from 'vitest'
import { patchBlocks, patchHtml } from './patchHtml'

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
    ['<p>a</p><p>b</p><p>c</p><p>d</p><p>e</p>', '<p>x</p><p>b</p><p>y</p><p>d</p><p>b</p><p>z</p>', ['<p>b</p>', '<p>d</p>']],
    // Kept nodes are never moved: of two swapped ones only the first is kept.
    ['<p>a</p>t<p>b</p>u', '<p>b</p>t<p>a</p>v', ['<p>b</p>']],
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

describe('patchBlocks', () => {
  it.each([
    [['<p>a</p>\n', '<p>b</p>\n', '<p>c</p>\n'], ['<p>a</p>\n', '<p>bx</p>\n', '<p>c</p>\n'], ['<p>a</p>', '<p>c</p>']],
    [['<p>a</p>\n', '<p>c</p>\n'], ['<p>a</p>\n', '<p>b</p>\n', '<ul>\n<li>x</li>\n</ul>\n', '<p>c</p>\n'], ['<p>a</p>', '<p>c</p>']],
    [['<p>a</p>\n', '<p>b</p>\n', '<p>c</p>\n'], ['<p>c</p>\n'], ['<p>c</p>']],
    [['<p>a</p>\n', '<p>a</p>\n'], ['<p>a</p>\n', '<p>a</p>\n', '<p>a</p>\n'], ['<p>a</p>', '<p>a</p>']],
    [['<h2>t</h2>\n'], [], []],
    [[], ['<h2>t</h2>\n', '<p>b</p>\n'], []],
    [['<p>one</p>\n', '<p>two</p>\n'], ['<p>one</p>\n<p>two</p>\n'], []],
  ])('%j to %j: the children of the joined HTML, the unchanged blocks kept', (before, after, kept) => {
    const element = document.createElement('div')
    patchBlocks(element, before)
    expect(element.innerHTML).toBe(before.join(''))
    const old = [...element.childNodes]
    patchBlocks(element, after)
    expect(element.innerHTML).toBe(after.join(''))
    const reused = [...element.childNodes].filter((node) => old.includes(node))
    expect(reused.map((node) => (node as Element).outerHTML).filter(Boolean)).toEqual(kept)
    // A third change starts from the kept nodes' new places.
    patchBlocks(element, [...after, '<p>end</p>\n'])
    expect(element.innerHTML).toBe([...after, '<p>end</p>\n'].join(''))
  })
})
