import { describe, expect, it } from 'vitest'
import { seededRandom } from '@/testing/seededRandom'
import { firstOpeningTag, openingTags } from './openingTags'

// The opening tag's own pattern, which openingTags must match exactly.
const PATTERN = /\{%\s*if\s+(.+?)\s*%\}/g

// Small pieces that make tags, near-tags and the blanks and line breaks between them; the Unicode blanks and line
// terminators are where `\s` and `.` differ from a plain space and "\n".
const PIECES = ['{', '%', '}', '{%', '%}', '{{ x }}', 'if', 'else', 'endif', 'not', ' ', '  ', '\t', '\n', '\r', 'a', 'b', 'z', '\u00a0', '\u2028', '\u3000', '\ufeff']

const byPattern = (text: string, from = 0) => {
  const pattern = new RegExp(PATTERN)
  pattern.lastIndex = from
  const found = []
  for (let match; (match = pattern.exec(text)); ) found.push({ index: match.index, end: match.index + match[0].length, condition: match[1] })
  return found
}

describe('openingTags', () => {
  it('finds exactly what the pattern finds, with the same positions and conditions, on 100,000 random texts', () => {
    const next = seededRandom(20261216)
    let tags = 0
    for (let round = 0; round < 100_000; round++) {
      const count = 1 + Math.floor(next() * 14)
      let text = ''
      for (let piece = 0; piece < count; piece++) text += PIECES[Math.floor(next() * PIECES.length)]
      // Most texts start like a tag and many end like one, so that matches and near-misses are common.
      if (next() < 0.7) text = ['{% if ', '{%if', '{% if\t', '{%\nif  '][Math.floor(next() * 4)] + text
      if (next() < 0.5) text += ['%}', ' %}', '\n%}', ' \u00a0%}'][Math.floor(next() * 4)]
      const from = Math.floor(next() * 3)
      const expected = byPattern(text, from)
      const actual = [...openingTags(text, from)]
      if (JSON.stringify(actual) !== JSON.stringify(expected)) {
        expect({ round, text, actual }).toEqual({ round, text, actual: expected })
      }
      tags += expected.length
    }
    // The texts exercise the matcher: many of them hold tags.
    expect(tags).toBeGreaterThan(5_000)
  })

  it.each([
    ['{% if a %}', 'a'],
    ['{%if a%}', 'a'],
    ['{% if  %}', ' '],
    ['{% if \u00a0%}', '\u00a0'],
    ['{% if \n %}', ' '],
    ['{% if a\n%}', 'a'],
    ['{% if a %} b %}', 'a'],
    ['{% if %} b %}', '%} b'],
    ['{% if a\nb %}', undefined],
    ['{% if %}', undefined],
    ['{% iff a %}', undefined],
  ])('%j has the condition %j', (text, condition) => {
    expect(firstOpeningTag(text)?.condition).toBe(condition)
  })
})
