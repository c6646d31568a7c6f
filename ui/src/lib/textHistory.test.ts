import { describe, expect, it } from 'vitest'
import { applyChange } from './textChange'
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
    expect(history.undo()).toMatchObject({ text: 'two', selectionStart: 3, selectionEnd: 3 })
    expect(history.undo()).toBeUndefined()
  })
})

// The history as it was when each step kept both whole texts: what the kept changes must reproduce exactly.
class WholeTextHistory {
  undoSteps: { before: TextState; after: TextState }[] = []
  redoSteps: { before: TextState; after: TextState }[] = []
  run: EditKind | null = null
  seen: string
  constructor(text: string) {
    this.seen = text
  }
  follow(text: string) {
    if (text === this.seen) return
    this.undoSteps = []
    this.redoSteps = []
    this.run = null
    this.seen = text
  }
  record(before: TextState, after: TextState, kind: EditKind) {
    this.follow(before.text)
    if (before.text === after.text) return
    const last = this.undoSteps.at(-1)
    const collapsed = before.selectionStart === before.selectionEnd
    if (last && kind === this.run && collapsed && before.selectionStart === last.after.selectionEnd) last.after = after
    else {
      this.undoSteps.push({ before, after })
      if (this.undoSteps.length > 500) this.undoSteps.shift()
    }
    const inserted = after.text.slice(before.selectionStart, after.selectionEnd)
    this.run = kind === 'other' || (kind === 'typing' && inserted.includes('\n')) ? null : kind
    this.redoSteps = []
    this.seen = after.text
  }
  move(from: 'undoSteps' | 'redoSteps', to: 'undoSteps' | 'redoSteps', side: 'before' | 'after') {
    const step = this[from].pop()
    if (!step) return undefined
    this[to].push(step)
    this.run = null
    this.seen = step[side].text
    return step[side]
  }
}

// A small random source, so that a failing sequence can be run again from its seed.
function random(seed: number) {
  let state = seed
  return (below: number) => {
    state = (state * 1103515245 + 12345) % 2147483648
    return Math.floor((state / 2147483648) * below)
  }
}

describe('TextHistory against whole texts', () => {
  // Letters that repeat, line breaks and a character made of two code units, where an edit's place is ambiguous.
  const PIECES = ['a', 'a', 'b', ' ', '\n', '😀', 'ab\ncd']

  it.each(Array.from({ length: 40 }, (_, index) => index + 1))('random edits, undo and redo agree (seed %i)', (seed) => {
    const pick = random(seed)
    const piece = () => PIECES[pick(PIECES.length)]
    let state: TextState = { text: 'first line\nsecond 😀 line', selectionStart: 0, selectionEnd: 0 }
    const history = new TextHistory(state.text)
    const reference = new WholeTextHistory(state.text)
    const edit = (start: number, end: number, insert: string, kind: EditKind, caret = start + insert.length, caretEnd = caret) => {
      const next = { text: state.text.slice(0, start) + insert + state.text.slice(end), selectionStart: caret, selectionEnd: caretEnd }
      history.record(state, next, kind)
      reference.record(state, next, kind)
      state = next
    }
    for (let action = 0; action < 300; action++) {
      const { text, selectionStart: start, selectionEnd: end } = state
      const choice = pick(12)
      if (choice < 4) edit(start, end, piece(), 'typing')
      else if (choice === 4) {
        // Backspace or Delete, a code unit or two, or the selection.
        const size = start === end ? 1 + pick(2) : 0
        if (pick(2)) edit(Math.max(0, start - size), end, '', 'deleting')
        else edit(start, Math.min(text.length, end + size), '', 'deleting')
      } else if (choice === 5) edit(start, end, piece() + piece(), 'other')
      else if (choice === 6) {
        // An input method's text replacing what it composed before the caret, left selected.
        const from = Math.max(0, start - pick(3))
        const insert = piece()
        edit(from, end, insert, 'typing', from, from + insert.length)
      } else if (choice === 7) {
        // A correction elsewhere in the text, by the page or by an input method while typing goes on.
        const at = pick(text.length + 1)
        edit(at, Math.min(text.length, at + pick(3)), piece(), pick(2) ? 'other' : 'typing', start, start)
      } else if (choice === 8) {
        const from = pick(text.length + 1)
        state = { ...state, selectionStart: from, selectionEnd: from + pick(text.length - from + 1) }
      } else if (choice === 9 && pick(8) === 0) {
        // The page sets another text: both forget.
        state = { text: `${text}!`, selectionStart: 0, selectionEnd: 0 }
        history.follow(state.text)
        reference.follow(state.text)
      } else {
        const undo = choice !== 11
        const expected = undo ? reference.move('undoSteps', 'redoSteps', 'before') : reference.move('redoSteps', 'undoSteps', 'after')
        const restored = undo ? history.undo() : history.redo()
        if (!restored) {
          expect(expected).toBeUndefined()
          continue
        }
        const { change, ...shown } = restored
        expect(shown).toEqual(expected)
        // The change is what a field is given: applied to the text it held, it makes the restored text.
        expect(applyChange(text, change)).toBe(shown.text)
        state = shown
      }
    }
  })
})
