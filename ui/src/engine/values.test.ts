import { describe, expect, it } from 'vitest'
import type { InputDefinition } from '@/bridge/records'
import { mapOf } from '@/testing/maps'
import { defaultValues, formatValue, humanizeInputName, isEmptyValue } from './values'

describe('humanizeInputName', () => {
  it.each([
    ['first_name', 'First Name'],
    ['API_key', 'API Key'],
    ['a__b', 'A  B'],
    ['_tone', ' Tone'],
    ['x', 'X'],
    ['', ''],
  ])('%j gives %j', (name, expected) => {
    expect(humanizeInputName(name)).toBe(expected)
  })
})

describe('formatValue and isEmptyValue', () => {
  it.each([
    [['a', 'b', 'c'], 'a, b, c', false],
    [[], '', true],
    ['', '', true],
    ['  ', '  ', false],
    [true, 'true', false],
    [false, 'false', false],
    [0, '0', false],
    [1.5, '1.5', false],
    [null, 'null', false],
    [{ k: [1] }, '{"k":[1]}', false],
  ])('%j is written %j (empty: %s)', (value, text, empty) => {
    expect(formatValue(value)).toBe(text)
    expect(isEmptyValue(value)).toBe(empty)
  })
})

describe('defaultValues', () => {
  it('takes a declared default, even a falsy one, else the type default, in map order', () => {
    const inputs = mapOf<InputDefinition>({
      count: { type: 'number' },
      flag: { type: 'boolean' },
      tags: { type: 'array' },
      text: { type: 'string' },
      day: { type: 'date' },
      odd: { type: 'colour' },
      declared: { type: 'number', default: 7 },
      none: { type: 'string', default: null },
      off: { type: 'boolean', default: false },
      zero: { type: 'string', default: 0 },
      blank: { type: 'number', default: '' },
    })
    const values = defaultValues(inputs)
    expect(Object.fromEntries(values)).toEqual({
      count: 0,
      flag: false,
      tags: [],
      text: '',
      day: '',
      odd: '',
      declared: 7,
      none: null,
      off: false,
      zero: 0,
      blank: '',
    })
    expect([...values.keys()]).toEqual([...inputs.keys()])
  })

  it('gives every input a fresh list', () => {
    const values = defaultValues(mapOf({ a: { type: 'array' }, b: { type: 'array' } }))
    expect(values.get('a')).not.toBe(values.get('b'))
  })
})
