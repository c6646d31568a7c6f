import { describe, expect, it } from 'vitest'
import { applyChange, changeBetween } from './textChange'

// Long enough that the untouched text is compared a block at a time, with the edit inside a block.
const long = `${'line of text\n'.repeat(1000)}`

describe('changeBetween', () => {
  it.each([
    // Where the guess holds, the edit is placed where the browser made it, even among equal letters.
    ['a letter typed between equal ones', 'aa', 'aaa', { start: 1, end: 1 }, { start: 1, removed: '', inserted: 'a' }],
    ['a line break typed', 'ab', 'a\nb', { start: 1, end: 1 }, { start: 1, removed: '', inserted: '\n' }],
    ['a selection across lines typed over', 'one\ntwo\nthree', 'one\nX', { start: 4, end: 13 }, { start: 4, removed: 'two\nthree', inserted: 'X' }],
    ['Backspace', 'abc', 'ac', { start: 1, end: 2 }, { start: 1, removed: 'b', inserted: '' }],
    ['Delete', 'abc', 'ab', { start: 2, end: 3 }, { start: 2, removed: 'c', inserted: '' }],
    ['a paste over the same text', 'x yy z', 'x yy z', { start: 2, end: 4 }, { start: 2, removed: 'yy', inserted: 'yy' }],
    // Where it does not, the texts are compared from both ends.
    ['an input method replacing what it composed', 'nihao', 'ni你好', { start: 5, end: 5 }, { start: 2, removed: 'hao', inserted: '你好' }],
    ['a correction away from the caret', `teh ${long}end`, `the ${long}end`, { start: long.length + 7, end: long.length + 7 }, { start: 1, removed: 'eh', inserted: 'he' }],
    ['an edit deep in a long text', `${long}x${long}`, `${long}yz${long}`, undefined, { start: long.length, removed: 'x', inserted: 'yz' }],
    ['half of a character of two code units', 'a😀b', 'a😃b', undefined, { start: 2, removed: '\uDE00', inserted: '\uDE03' }],
    ['a guess outside the text', 'abc', 'abcd', { start: 7, end: -2 }, { start: 3, removed: '', inserted: 'd' }],
  ])('%s', (_, before, after, guess, expected) => {
    const change = changeBetween(before, after, guess)
    expect([change, applyChange(before, change)]).toEqual([expected, after])
  })
})
