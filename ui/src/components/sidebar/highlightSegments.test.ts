import { describe, expect, it } from 'vitest'
import { highlightSegments } from './highlightSegments'

const marked = (text: string, query?: string | null) =>
  highlightSegments(text, query).map(({ text, isMatch }) => (isMatch ? `[${text}]` : text)).join('')

describe('highlightSegments', () => {
  it.each([
    ['Team email', undefined, 'Team email'],
    ['Team email', '   ', 'Team email'],
    ['Email to the team', 'E', '[E]mail to th[e] t[e]am'],
    ['Email', 'email', '[Email]'],
    // Pattern characters are taken literally.
    ['Costs (2024).v2', '(2024).', 'Costs [(2024).]v2'],
    ['a+b*c?', '+b*', 'a[+b*]c?'],
    ['C:\\path', '\\', 'C:[\\]path'],
    // The query is used as typed: a leading space matches only a space before the word.
    ['Email', ' ema', 'Email'],
    ['Team email', ' ema', 'Team[ ema]il'],
  ])('%s with %j gives %s', (text, query, expected) => {
    expect(marked(text, query)).toBe(expected)
  })

  it('drops the empty pieces around matches', () => {
    expect(highlightSegments('aa', 'a')).toEqual([
      { text: 'a', isMatch: true },
      { text: 'a', isMatch: true },
    ])
  })
})
