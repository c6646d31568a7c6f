import { readFileSync } from 'node:fs'
import { resolve } from 'node:path'
import { describe, expect, it, vi } from 'vitest'

const source = readFileSync(resolve(__dirname, '../index.html'), 'utf8')
const doc = new DOMParser().parseFromString(source, 'text/html')

describe('the page document', () => {
  it('starts dark, in English, with the window-filling viewport', () => {
    const html = doc.documentElement
    expect(html.lang).toBe('en')
    expect([...html.classList]).toEqual(['dark'])
    expect(doc.querySelector('meta[charset]')?.getAttribute('charset')).toBe('UTF-8')
    expect(doc.querySelector('meta[name="viewport"]')?.getAttribute('content')).toBe(
      'width=device-width, initial-scale=1.0, viewport-fit=cover',
    )
    expect(doc.querySelector('meta[name="color-scheme"]')?.getAttribute('content')).toBe('dark light')
    expect(doc.title).toBe('Quillforge')
  })

  it('keeps the body transparent until it is marked ready', () => {
    const css = doc.querySelector('head style')!.textContent!.replace(/\s+/g, '')
    expect(css).toContain('html{background:#09090b;}')
    expect(css).toContain('body{margin:0;opacity:0;transition:opacity0.1s;}')
    expect(css).toContain('body.ready{opacity:1;}')
  })

  it('has only the mount point and the fade-in script in the body', () => {
    const body = [...doc.body.children]
    expect(body.map((el) => el.tagName)).toEqual(['DIV', 'SCRIPT'])
    expect(body[0].id).toBe('app')
    expect(body[0].childNodes).toHaveLength(0)
    expect(body[1].getAttribute('type')).toBeNull()
  })

  it('fades in on the first animation frame after the document is parsed', () => {
    const frames: FrameRequestCallback[] = []
    vi.spyOn(window, 'requestAnimationFrame').mockImplementation((frame) => frames.push(frame))
    new Function(doc.body.querySelector('script')!.textContent!)()
    expect(frames).toHaveLength(0)

    document.dispatchEvent(new Event('DOMContentLoaded'))
    expect(document.body.classList.contains('ready')).toBe(false)
    frames[0](0)
    expect(document.body.classList.contains('ready')).toBe(true)
  })
})
