import { describe, expect, it } from 'vitest'
import { randomTexts } from '@/testing/randomTexts'
import { extractPlaceholders, fillValues, fillValuesWithMarkers } from './placeholders'
import { RESULT_LIMIT, TOO_LARGE } from './resultLimit'

describe('extractPlaceholders', () => {
  it('lists placeholders first, then condition-only names, each once', () => {
    const text = '{% if flag %}{{ b }}{% endif %}{{a}}{{  b\n}}{% if {{ c }} %}{{ a-b }}{{}}{% if not flag %}'
    expect(extractPlaceholders(text)).toEqual(['b', 'a', 'c', 'flag'])
  })

  it('finds the names the placeholder pattern matches, in order, on random texts', () => {
    const parts = ['{', '}', '{{', '}}', ' ', '\t', '\n', '\u00a0', '\u2028', 'a', 'B_9', '-', 'é', '{{ x }}']
    for (const [round, text] of randomTexts(5, parts, 20_000)) {
      const expected = [...new Set([...text.matchAll(/\{\{\s*([\w_]+)\s*\}\}/g)].map((match) => match[1]))]
      expect(extractPlaceholders(text), `round ${round}: ${JSON.stringify(text)}`).toEqual(expected)
    }
  })
})

describe('fillValues', () => {
  // The sweeps as written down: one per entry, in order. One scan must give the same text for every input.
  function sweeps(text: string, values: Map<string, string>) {
    let current = text
    for (const [name, value] of values) {
      if (/^\w+$/.test(name)) current = current.replace(new RegExp(`\\{\\{\\s*${name}\\s*\\}\\}`, 'g'), () => value)
    }
    return current
  }

  it('gives what one sweep per entry gives, for texts and values with braces, nesting and empty values', () => {
    const pieces = ['{{ a }}', '{{b}}', '{{ c\n}}', '{', '}', '{{', '}}', ' ', 'x', 'a', '{{ a', '}} ', '{{ {{ a }} }}', '$&']
    // Names that run on, and the spaces of `\s` beyond ASCII.
    pieces.push('{{ab}}', 'b', '{{\u00a0b\u2028}}', '\u3000', '{{a\u200b}}')
    const valueChoices = ['', 'b', ' b ', 'x}', '{{ c }}', '{', '$1', 'a']
    let seed = 11
    const next = () => (seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648
    const pick = <T>(list: T[]) => list[Math.floor(next() * list.length)]
    for (let round = 0; round < 3000; round++) {
      const text = Array.from({ length: 1 + Math.floor(next() * 8) }, () => pick(pieces)).join('')
      const names = ['c', 'a', 'b'].filter(() => next() < 0.8)
      const values = new Map(names.map((name) => [name, pick(valueChoices)]))
      expect([text, values, fillValues(text, values)]).toEqual([text, values, sweeps(text, values)])
    }
  })
})

describe('the fill stops at the result limit', () => {
  // v0 holds two placeholders of v1, v1 two of v2, and so on: each sweep doubles the text.
  const doubling = (entries: number) =>
    new Map(Array.from({ length: entries }, (_, i) => [`v${i}`, i === entries - 1 ? 'x' : `{{v${i + 1}}}{{v${i + 1}}}`]))
  it.each([
    ['fillValues', fillValues],
    ['fillValuesWithMarkers', fillValuesWithMarkers],
  ])('%s gives the clear text, soon, where the sweeps would double past it', (_name, fill) => {
    expect(fill('{{v0}}', doubling(60))).toBe(TOO_LARGE)
  })

  it('fills as before while every sweep stays within it', () => {
    expect(fillValues('{{v0}}', doubling(17))).toBe('x'.repeat(2 ** 16))
  })

  // One scan where no value holds a brace, one sweep per entry where one does; the limit counts the same in both.
  const filler = 'é'.repeat(RESULT_LIMIT - 8)
  it.each<[string, string, Record<string, string>, string]>([
    ['one scan, at the limit', `${filler}{{a}}`, { a: '12345678' }, `${filler}12345678`],
    ['one scan, past it', `${filler}{{a}}`, { a: '123456789' }, TOO_LARGE],
    ['sweeps, at the limit', `${filler}{{a}}`, { a: '{{b}}', b: '12345678' }, `${filler}12345678`],
    ['sweeps, past it on the way', `${filler}{{a}}`, { a: '{{b}}123456', b: '' }, TOO_LARGE],
    ['a text already past it, with nothing to fill', `${filler}123456789`, { a: '' }, TOO_LARGE],
  ])('%s', (_name, text, values, expected) => {
    const filled = fillValues(text, new Map(Object.entries(values)))
    expect(filled.length === expected.length && filled === expected).toBe(true)
  })
})
