import { describe, expect, it, vi } from 'vitest'
import { randomTexts } from '@/testing/randomTexts'
import { seededRandom } from '@/testing/seededRandom'
import { buildOverlay, overlayPieceHtml, overlayPieces, patchOverlay } from './overlayLines'

const overlayHtml = (text: string) => overlayPieces(text).map(overlayPieceHtml).join('')

// The overlay's text built whole, as one block would show it.
function wholeHtml(text: string): string {
  const html = text
    .replace(/&/g, '&amp;')
    .replace(/</g, '&lt;')
    .replace(/>/g, '&gt;')
    .replace(/(\{\{\s*[\w_]+\s*\}\})/g, '<span class="placeholder-highlight">$1</span>')
  const withLastLine = html.endsWith('\n') ? `${html} ` : html
  return withLastLine || ' '
}

// Texts made of the parts that matter here: line breaks, white space inside braces, characters to escape.
function randomText(seed: number): string {
  const parts = ['a', 'b_1', '{{', '}}', ' ', '\n', '\n\n', '\t', '<', '>', '&', '{', '}']
  let state = seed
  let text = ''
  const length = seed % 40
  for (let index = 0; index < length; index++) {
    state = (state * 1103515245 + 12345) % 2147483648
    text += parts[state % parts.length]
  }
  return text
}
const texts = Array.from({ length: 400 }, (_, seed) => randomText(seed + 1))

// The overlay's blocks in order, whatever chunks hold them.
const blocksOf = (element: Element) => [...element.querySelectorAll(':scope > div > div')]
const blocksHtml = (element: Element) => blocksOf(element).map((block) => block.outerHTML).join('')

describe('the overlay text', () => {
  it.each([
    ['escapes in order and leaves quotes', 'a & <b> "c"', 'a &amp; &lt;b&gt; "c"'],
    ['an escaped entity stays visible as typed', '&lt;', '&amp;lt;'],
    ['marks placeholders with any spacing', '{{a}} {{ b_c }} {{ a-b }}', '<span class="placeholder-highlight">{{a}}</span> <span class="placeholder-highlight">{{ b_c }}</span> {{ a-b }}'],
    ['a placeholder cannot be forged from escaped text', '{{ <x> }}', '{{ &lt;x&gt; }}'],
    ['a last line break gets a space', 'a\n', 'a\n '],
    ['only the last one', 'a\n\nb', 'a\n\nb'],
    ['empty text is one space', '', ' '],
  ])('%s', (_name, text, html) => {
    expect(overlayHtml(text)).toBe(html)
  })

  it.each([
    ['one line', 'abc', ['abc']],
    ['after each line break', 'a\n\nb', ['a\n', '\n', 'b']],
    ['an empty last line', 'a\n', ['a\n', '']],
    ['no text', '', ['']],
    ['a placeholder over lines stays whole', 'x {{\n name\n}} y\nz', ['x {{\n name\n}} y\n', 'z']],
    ['braces that are no placeholder are cut', '{{\na b }}\n', ['{{\n', 'a b }}\n', '']],
  ])('cuts %s', (_name, text, pieces) => {
    expect(overlayPieces(text)).toEqual(pieces)
  })

  it('gives the same text and markup as the whole text highlighted at once', () => {
    for (const text of texts) {
      const pieces = overlayPieces(text)
      expect(pieces.join('')).toBe(text)
      expect(pieces.slice(0, -1).every((piece) => piece.endsWith('\n'))).toBe(true)
      expect(overlayHtml(text)).toBe(wholeHtml(text))
    }
  })
})

describe('patchOverlay', () => {
  it('ends with the blocks a fresh overlay gets, keeping the unchanged ones', () => {
    const element = document.createElement('div')
    for (let index = 1; index < texts.length; index++) {
      const before = blocksOf(element)
      const previous = texts[index - 1]
      // Every other step is an edit in the middle, the way typing changes one line.
      const text =
        index % 2 === 0 ? texts[index] : `${previous.slice(0, previous.length >> 1)}x${previous.slice(previous.length >> 1)}`
      patchOverlay(element, text)
      const fresh = document.createElement('div')
      patchOverlay(fresh, text)
      expect(blocksHtml(element)).toBe(blocksHtml(fresh))
      expect(blocksHtml(element)).toBe(overlayPieces(text).map((piece) => `<div>${overlayPieceHtml(piece)}</div>`).join(''))
      const kept = blocksOf(element).filter((block) => before.includes(block)).length
      const lines = overlayPieces(text).length
      // Braces make the edit's lines reach as far as a placeholder could; without them only its line is built.
      if (index % 2 === 1 && lines > 2 && !/[{}]/.test(text)) expect(kept).toBeGreaterThan(0)
    }
  })

  // Edits of every kind at random places, over texts whose placeholders reach across line breaks, join and split
  // lines and open or close braces far from the edit.
  it('after any edit, shows what a fresh overlay of the new text shows', () => {
    const parts = ['a', '{{', '}}', ' ', '\n', '\n\n', '\t', 'x_1', '<', '{', '}', '  \n  ']
    const next = seededRandom(7)
    for (const [round, start] of randomTexts(11, parts, 300, 16)) {
      const element = document.createElement('div')
      let text = start
      patchOverlay(element, text)
      for (let edit = 0; edit < 4; edit++) {
        const at = Math.floor(next() * (text.length + 1))
        const removed = Math.floor(next() * Math.min(4, text.length - at + 1))
        const [, inserted] = randomTexts(round * 4 + edit, parts, 1, 3).next().value!
        text = text.slice(0, at) + (next() < 0.3 ? '' : inserted) + text.slice(at + removed)
        patchOverlay(element, text)
        const fresh = document.createElement('div')
        patchOverlay(fresh, text)
        expect(blocksHtml(element), `round ${round}, edit ${edit}: ${JSON.stringify(text)}`).toBe(blocksHtml(fresh))
      }
    }
  })

  it('builds only the line a keystroke touched, however long the text and its runs of blanks', () => {
    const element = document.createElement('div')
    const text = `{{ a${'\n'.repeat(300)}x\n${'line {{ a }}\n'.repeat(300)}`
    patchOverlay(element, text)
    const blocks = blocksOf(element)
    const before = blocks.map((block) => block.textContent)
    const middle = text.indexOf('line', text.length / 2)
    const typed = `${text.slice(0, middle)}y${text.slice(middle)}`
    patchOverlay(element, typed)
    patchOverlay(element, `${typed.slice(0, 150)} ${typed.slice(150)}`)
    // A block is built again, or its text edited in place.
    const changed = blocksOf(element).filter((block, index) => block !== blocks[index] || block.textContent !== before[index])
    expect(changed.map((block) => block.textContent)).toEqual([' \n', 'yline {{ a }}\n'])
  })

  // [case, text, edited text, the index of the line edited, whether its block stays, its text edited in place]
  it.each([
    ['a letter typed in a long line', `a\n${'*_'.repeat(500)}\nc`, `a\n${'*_'.repeat(250)}x${'*_'.repeat(250)}\nc`, 1, true],
    ['a letter typed in the last line', 'a\nbc', 'a\nbxc', 1, true],
    ['a line left blank between the halves of a placeholder', '{{\n x\n y }}', '{{\n \n y }}', 1, false],
    ['a placeholder typed into a line', 'a\nb }\nc', 'a\nb }}\nc', 1, false],
    ['a line break removed', 'ab\ncd', 'abcd', 0, false],
    ['the text\'s last line break removed', 'abc\n', 'abc', 0, false],
  ])('%s: shows what a fresh overlay shows', (_, text, edited, line, stays) => {
    const element = document.createElement('div')
    patchOverlay(element, text)
    const block = blocksOf(element)[line]
    patchOverlay(element, edited)
    const fresh = document.createElement('div')
    patchOverlay(fresh, edited)
    expect(blocksHtml(element)).toBe(blocksHtml(fresh))
    expect(blocksOf(element)[line] === block).toBe(stays)
  })

  it('lays out only the changed line again', () => {
    const element = document.createElement('div')
    patchOverlay(element, 'one\ntwo {{ x }}\nthree')
    const [first, second, third] = blocksOf(element)
    patchOverlay(element, 'one\ntwo {{ xy }}\nthree')
    expect(blocksOf(element)[0]).toBe(first)
    expect(blocksOf(element)[1]).not.toBe(second)
    expect(blocksOf(element)[2]).toBe(third)
    expect(blocksOf(element)[1].innerHTML).toBe('two <span class="placeholder-highlight">{{ xy }}</span>\n')
  })
})

describe('the chunks that hold the blocks', () => {
  const lines = (count: number, word: string) => Array.from({ length: count }, (_, index) => `${word} ${index} {{ x }}\n`).join('')
  const insert = (text: string, before: string, inserted: string) => {
    const index = text.indexOf(before)
    return `${text.slice(0, index)}${inserted}${text.slice(index)}`
  }
  const typedLines = (text: string) => {
    const steps = [text]
    for (let line = 0; line < 150; line++) steps.push(insert(steps[line], 'line 700', `typed ${line}\n`))
    return steps.slice(1)
  }

  // One session of edits on a text of many chunks, each answering the texts it passes through: each lands in the
  // middle of a chunk, at its ends or across several, and ends with a fresh overlay's blocks in chunks that are
  // neither empty nor large.
  it('stay small and never empty through pastes, lines typed in one place and removals across chunks', () => {
    const element = document.createElement('div')
    let text = lines(1_000, 'line')
    patchOverlay(element, text)
    const edits: [string, (text: string) => string[]][] = [
      ['a paste in the middle of a line', (t) => [insert(t, ' 500 {{', lines(1_000, 'pasted'))]],
      ['a paste at the start', (t) => [`${lines(300, 'first')}${t}`]],
      ['a paste at the end', (t) => [`${t}${lines(200, 'last')}`]],
      ['many lines typed in one place', typedLines],
      ['a removal across chunks', (t) => [`${t.slice(0, t.indexOf('pasted 10 '))}${t.slice(t.indexOf('line 900'))}`]],
      ['all but a line removed', (t) => [t.slice(t.indexOf('last 199'))]],
      ['everything removed', () => ['']],
      ['a paste into nothing', () => [lines(500, 'again')]],
    ]
    for (const [name, edit] of edits) {
      for (const step of edit(text)) patchOverlay(element, (text = step))
      const fresh = document.createElement('div')
      patchOverlay(fresh, text)
      expect(blocksHtml(element), name).toBe(blocksHtml(fresh))
      const sizes = [...element.children].map((chunk) => chunk.childElementCount)
      expect(Math.min(...sizes), name).toBeGreaterThan(0)
      expect(Math.max(...sizes), name).toBeLessThanOrEqual(128)
    }
  })
})

describe('building the overlay a slice at a time', () => {
  const text = 'line {{ a }} & <b>\n'.repeat(1_000)

  it('gives what a patch gives, over several frames, and later patches keep its blocks', async () => {
    const built = document.createElement('div')
    let finished = false
    buildOverlay(built, text, () => (finished = true))
    const afterFirstSlice = blocksOf(built).length
    expect(finished).toBe(false)
    expect(afterFirstSlice).toBeGreaterThan(0)
    await vi.waitUntil(() => finished, { timeout: 30_000, interval: 10 })
    const patched = document.createElement('div')
    patchOverlay(patched, text)
    expect(built.innerHTML).toBe(patched.innerHTML)
    const last = blocksOf(built).at(-1)
    patchOverlay(built, `changed\n${text.slice(text.indexOf('\n') + 1)}`)
    expect(blocksOf(built).at(-1)).toBe(last)
    expect(blocksOf(built)[0].textContent).toBe('changed\n')
  })

  it('adds nothing once stopped, and starts afresh when built again', async () => {
    const element = document.createElement('div')
    const stop = buildOverlay(element, text, () => {})
    stop()
    const stopped = blocksOf(element).length
    await new Promise((resolve) => setTimeout(resolve, 100))
    expect(blocksOf(element).length).toBe(stopped)
    let finished = false
    buildOverlay(element, 'a\nb', () => (finished = true))
    expect(finished).toBe(true)
    expect(element.innerHTML).toBe('<div><div>a\n</div><div>b</div></div>')
  })
})
