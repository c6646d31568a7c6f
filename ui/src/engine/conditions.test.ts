import { describe, expect, it } from 'vitest'
import type { JsonValue } from '@/bridge/records'
import { mapOf } from '@/testing/maps'
import {
  annotateConditionals,
  evaluateConditionals,
  extractConditionVariables,
  parseCondition,
} from './conditions'
import { markExcludedLines } from './markers'
import { RESULT_LIMIT, TOO_LARGE } from './resultLimit'
import { isTruthyValue } from './values'

const IF = (c: string) => `{% if ${c} %}`
const ELSE = '{% else %}'
const END = '{% endif %}'

describe('isTruthyValue', () => {
  it.each([
    [undefined, false],
    [null, false],
    [true, true],
    [false, false],
    [0, false],
    [-1, true],
    ['', false],
    [' \n\t', false],
    ['x', true],
    [[], false],
    [[''], true],
    [{}, true],
  ])('%j is %s', (value, expected) => {
    expect(isTruthyValue(value)).toBe(expected)
  })
})

describe('parseCondition', () => {
  it.each([
    ['a', 'a', false],
    ['  tone_2  ', 'tone_2', false],
    ['not a', 'a', true],
    ['not    a ', 'a', true],
    ['{{ tone }}', 'tone', false],
    ['not {{tone}}', 'tone', true],
    ['{{\n tone \n}}', 'tone', false],
    // A lone "not" is an ordinary name.
    ['not', 'not', false],
    ['NOT a', '', false],
    ['not not a', '', false],
    ['Not a', '', false],
    ['a b', '', false],
    ['a == b', '', false],
    ['a-b', '', false],
    ['!a', '', false],
    ['{{ a }} b', '', false],
    ['{{ a-b }}', '', false],
    ['', '', false],
  ])('%j gives variable %j, negated %s', (text, variable, negated) => {
    expect(parseCondition(text)).toEqual({ variable, negated })
  })
})

describe('evaluateConditionals', () => {
  const nested = `${IF('a')}X${IF('b')}Y${END}Z${END}`
  const crossing = `${IF('a')}A${END} ${IF('b')}B${ELSE}C${END}`
  const hundredAndOne = `${IF('a')}x${END}`.repeat(101)

  it.each<[string, string, Record<string, JsonValue>, string]>([
    ['body kept when true', `${IF('a')} X ${END}`, { a: true }, 'X'],
    ['body dropped when false', `A${IF('a')}X${END}B`, { a: false }, 'AB'],
    ['missing entry is false', `${IF('a')}X${ELSE}Y${END}`, {}, 'Y'],
    ['if-branch when true', `${IF('a')} X ${ELSE} Y ${END}`, { a: 'yes' }, 'X'],
    ['else-branch when false', `${IF('a')}X${ELSE}Y${END}`, { a: [] }, 'Y'],
    ['negated', `${IF('not a')}X${ELSE}Y${END}`, { a: 0 }, 'X'],
    ['negated placeholder, spaces are falsy', `${IF('not {{tone}}')}calm${END}`, { tone: '   ' }, 'calm'],
    ['tags without inner spaces', `{%if a%}X{%else%}Y{%endif%}`, { a: false }, 'Y'],
    ['tag split over lines', `{%\nif\na\n%}X{%\nendif\n%}`, { a: true }, 'X'],
    ['nested, both true', nested, { a: true, b: true }, 'XYZ'],
    ['nested, inner false loses Z', nested, { a: true, b: false }, 'X'],
    ['nested, outer false leaves the second endif', nested, { a: false, b: true }, `Z${END}`],
    ['crossing pairs, a false', crossing, { a: false, b: true }, 'C'],
    ['crossing pairs, a true', crossing, { a: true, b: true }, `A${END} ${IF('b')}B`],
    ['invalid first block stops everything', `${IF('a b')}X${END}${IF('c')}Y${END}`, { c: true }, `${IF('a b')}X${END}${IF('c')}Y${END}`],
    ['invalid later block stops there', `${IF('c')}Y${END}${IF('a b')}X${END}`, { c: true }, `Y${IF('a b')}X${END}`],
    ['opening tag without closing tag', `${IF('a')}X ${ELSE}`, { a: true }, `${IF('a')}X ${ELSE}`],
    ['stray closing and else tags', `A${END}B${ELSE}C`, {}, `A${END}B${ELSE}C`],
    ['line break inside the condition', `{% if a\nb %}X${END}`, { a: true }, `{% if a\nb %}X${END}`],
    ['at most 100 passes', hundredAndOne, { a: true }, 'x'.repeat(100) + `${IF('a')}x${END}`],
    ['dollar patterns are literal', `${IF('a')}$$ $& $1 $\`${END}`, { a: true }, '$$ $& $1 $`'],
  ])('%s', (_name, text, values, expected) => {
    expect(evaluateConditionals(text, mapOf(values))).toBe(expected)
  })

  it('looks up any name as a value, and only the values', () => {
    const text = `${IF('__proto__')}P${END}${IF('constructor')}C${END}${IF('toString')}T${END}${IF('007')}B${END}`
    expect(evaluateConditionals(text, new Map())).toBe('')
    expect(evaluateConditionals(text, new Map<string, JsonValue>([['__proto__', true], ['007', 'yes']]))).toBe('PB')
  })

  it.each([
    ['block on its own lines joins its neighbours', `First\n${IF('a')}\nMiddle\n${END}\nLast`, 'FirstMiddleLast', 'FirstLast'],
    ['block between blank lines', `First\n\n${IF('a')}\nMiddle\n${END}\n\nLast`, 'First\nMiddle\nLast', 'First\n\nLast'],
    ['only one line break on each side belongs to the block', `A\n\n\n${IF('a')}M${END}\n\n\nB`, 'A\n\nM\n\nB', 'A\n\nB'],
    ['no blocks: collapsed and trimmed', '\n  A\n\n\n\nB\r\n\r\n\r\nC  \n', 'A\n\nB\r\n\r\n\r\nC', 'A\n\nB\r\n\r\n\r\nC'],
  ])('%s', (_name, text, whenTrue, whenFalse) => {
    expect(evaluateConditionals(text, mapOf({ a: true }))).toBe(whenTrue)
    expect(evaluateConditionals(text, mapOf({ a: false }))).toBe(whenFalse)
  })
})

describe('annotateConditionals', () => {
  const active = (label: string, body: string) =>
    `%%BLOCK_ACTIVE_START%%${label}%%BLOCK_LABEL_END%%${body}%%BLOCK_ACTIVE_END%%`
  const excluded = (label: string, body: string) =>
    `%%BLOCK_EXCLUDED_START%%${label}%%BLOCK_LABEL_END%%${body}%%BLOCK_EXCLUDED_END%%`
  const line = (text: string) => `%%EXCLUDED_LINE_START%%${text}%%EXCLUDED_LINE_END%%`

  it.each<[string, string, Record<string, JsonValue>, string]>([
    ['body chosen', `${IF('is_long')}\n X \n${END}`, { is_long: true }, active('Is Long', 'X')],
    [
      'body excluded line by line, blank lines kept',
      `${IF('not is_long')}\nl1\n\n  l2\n${END}`,
      { is_long: true },
      excluded('not Is Long', `${line('l1')}\n\n${line('  l2')}`),
    ],
    ['else, true', `${IF('a')}X${ELSE}Y${END}`, { a: true }, `${active('A', 'X')}\n\n${excluded('A', line('Y'))}`],
    ['else, false', `${IF('{{a}}')}X${ELSE}Y${END}`, {}, `${excluded('A', line('X'))}\n\n${active('A', 'Y')}`],
    ['surrounding line breaks kept, nothing collapsed', `\n\n\nA\n${IF('a')}X${END}\nB `, { a: true }, `\n\n\nA\n${active('A', 'X')}\nB `],
    ['invalid condition stops', `${IF('a')}X${END}${IF('a or b')}Y${END}`, { a: true }, `${active('A', 'X')}${IF('a or b')}Y${END}`],
    ['dollar patterns are literal', `${IF('a')}$&${END}`, { a: true }, active('A', '$&')],
  ])('%s', (_name, text, values, expected) => {
    expect(annotateConditionals(text, mapOf(values))).toBe(expected)
  })

  it('resolves crossing pairs the way evaluation does', () => {
    const text = `${IF('a')}A${END} ${IF('b')}B${ELSE}C${END}`
    expect(annotateConditionals(text, mapOf({ a: true }))).toBe(
      `${active('A', `A${END} ${IF('b')}B`)}\n\n${excluded('A', line('C'))}`,
    )
  })
})

describe('markExcludedLines', () => {
  const line = (text: string) => `%%EXCLUDED_LINE_START%%${text}%%EXCLUDED_LINE_END%%`
  it.each([
    ['a\n \t\n\nb', `${line('a')}\n \t\n\n${line('b')}`],
    ['', ''],
    ['\n', '\n'],
    ['a\n', `${line('a')}\n`],
    ['\r\na\r', `\r\n${line('a\r')}`],
  ])('%j', (text, expected) => {
    expect(markExcludedLines(text)).toBe(expected)
  })
})

describe('the result limit', () => {
  const block = `${IF('a')}x${END}`
  const marked = '%%BLOCK_ACTIVE_START%%A%%BLOCK_LABEL_END%%x%%BLOCK_ACTIVE_END%%'
  const filler = (length: number) => 'é'.repeat(length)
  const at = filler(RESULT_LIMIT - marked.length)

  it.each<[string, (text: string, values: Map<string, JsonValue>) => string, string, string]>([
    ['marking, at the limit', annotateConditionals, `${at}${block}`, `${at}${marked}`],
    ['marking, past it', annotateConditionals, `é${at}${block}`, TOO_LARGE],
    ['evaluating, at the limit', evaluateConditionals, filler(RESULT_LIMIT), filler(RESULT_LIMIT)],
    ['evaluating, past it', evaluateConditionals, filler(RESULT_LIMIT + 1), TOO_LARGE],
    // Evaluating only ever shortens the text, so only its result counts.
    ['evaluating a longer text down to the limit', evaluateConditionals, `${filler(RESULT_LIMIT)}${IF('not a')}xy${END}`, filler(RESULT_LIMIT)],
  ])('%s', (_name, engine, text, expected) => {
    const result = engine(text, mapOf({ a: true }))
    expect(result.length === expected.length && result === expected).toBe(true)
  })

  it('stops marking nested excluded branches that would mark each line again and again', () => {
    const text = `${IF('a').repeat(100)}${'x\n'.repeat(200_000)}${`${ELSE}${END}`.repeat(100)}`
    expect(annotateConditionals(text, mapOf({ a: false }))).toBe(TOO_LARGE)
  })
})

describe('extractConditionVariables', () => {
  it('lists valid variables once, in order of first appearance', () => {
    const text = `${IF('b')}${IF('not a')}${IF('{{ c }}')}${IF('x y')}${IF('not b')}{% if a\nz %}{% if d%}`
    expect(extractConditionVariables(text)).toEqual(['b', 'a', 'c', 'd'])
  })
})
