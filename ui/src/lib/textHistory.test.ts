import { describe, expect, it } from 'vitest'
import { type EditKind, TextHistory, type TextState } from './textHistory'

// A field driven as the browser drives it: each edit replaces the selection and leaves the caret after it.
function field(text = '') {
  const history = new TextHistory(text)
  let state: TextState = { text, selectionStart: text.length, selectionEnd: text.length }
  const edit = (insert: string, kind: EditKind, deleteBefore = 0) => {
    const start = state.selectionStart - (state.selectionStart === state.selectionEnd ? deleteBefore : 0)
    const after = state.text.slice(0, start) + insert + state.text.slice(state.selectionEnd)
    const caret = start + insert.length
    const next = { text: after, selectionStart: caret, selectionEnd: caret }
    history.record(state, next, kind)
    state = next
  }
  return {
    history,
    type: (text: string) => [...text].forEach((letter) => edit(letter, 'typing')),
    backspace: (times: number) => Array.from({ length: times }, () => edit('', 'deleting', 1)),
    replace: (insert: string) => edit(insert, 'other'),
    select: (start: number, end = start) => (state = { ...state, selectionStart: start, selectionEnd: end }),
    // Undoes or redoes until nothing is left, answering each state on the way as text with | or [ ] for the selection.
    walk(direction: 'undo' | 'redo') {
      const seen: string[] = []
      for (let next = history[direction](); next; next = history[direction]()) {
        state = next
        const { text, selectionStart: start, selectionEnd: end } = next
        seen.push(start === end ? `${text.slice(0, start)}|${text.slice(start)}` : `${text.slice(0, start)}[${text.slice(start, end)}]${text.slice(end)}`)
      }
      return seen
    },
  }
}

describe('TextHistory', () => {
  it.each([
    ['a typing run is one step', (f: ReturnType<typeof field>) => f.type('abc'), ['|']],
    ['a caret moved between the typing starts a new step', (f: ReturnType<typeof field>) => {
      f.type('ab')
      f.select(0)
      f.type('x')
    }, ['|ab', '|']],
    ['typing, then deleting, each its own run', (f: ReturnType<typeof field>) => {
      f.type('abcd')
      f.backspace(2)
    }, ['abcd|', '|']],
    ['a line break closes the typing run it ends', (f: ReturnType<typeof field>) => f.type('ab\ncd'), ['ab\n|', '|']],
    ['edits of the page never join typing or each other', (f: ReturnType<typeof field>) => {
      f.type('ab')
      f.replace('**')
      f.replace('**')
    }, ['ab**|', 'ab|', '|']],
    ['typing over a selection puts the selection back', (f: ReturnType<typeof field>) => {
      f.type('word')
      f.select(1, 3)
      f.type('xy')
    }, ['w[or]d', '|']],
  ])('%s', (_, edits, undone) => {
    const f = field()
    edits(f)
    const before = f.history.redo()
    const seen = f.walk('undo')
    expect([before, seen]).toEqual([undefined, undone])
  })

  it('redoes what was undone, and a new edit drops the redo steps', () => {
    const f = field()
    f.type('ab')
    f.replace('!')
    expect(f.walk('undo')).toEqual(['ab|', '|'])
    expect(f.walk('redo')).toEqual(['ab|', 'ab!|'])
    f.walk('undo')
    f.type('z')
    expect(f.history.redo()).toBeUndefined()
    expect(f.walk('undo')).toEqual(['|'])
  })

  it('never undoes across a text that was set behind its back', () => {
    const f = field('first template')
    f.type(' edited')
    f.history.follow('second template')
    expect(f.history.undo()).toBeUndefined()
    // Edits recorded from a text it did not see start afresh too.
    const history = new TextHistory('one')
    history.record({ text: 'two', selectionStart: 3, selectionEnd: 3 }, { text: 'two!', selectionStart: 4, selectionEnd: 4 }, 'typing')
    expect(history.undo()).toEqual({ text: 'two', selectionStart: 3, selectionEnd: 3 })
    expect(history.undo()).toBeUndefined()
  })
})
