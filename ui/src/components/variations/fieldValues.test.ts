import { describe, expect, it } from 'vitest'
import type { InputDefinition, JsonValue } from '@/bridge/records'
import { arrayText, fieldKind, isSwitchOn, readArray, readNumber, textForm } from './fieldValues'

describe('fieldKind', () => {
  it.each<[InputDefinition, string]>([
    [{ type: 'string' }, 'string'],
    [{ type: 'textarea' }, 'textarea'],
    [{ type: 'number' }, 'number'],
    [{ type: 'boolean' }, 'boolean'],
    [{ type: 'date' }, 'date'],
    [{ type: 'enum', options: ['a'] }, 'enum'],
    [{ type: 'enum' }, 'plain'],
    [{ type: 'enum', options: [] }, 'plain'],
    [{ type: 'array' }, 'array'],
    [{ type: 'color' }, 'plain'],
    [{ type: 'String' }, 'plain'],
  ])('%j is edited as %s', (definition, kind) => {
    expect(fieldKind(definition)).toBe(kind)
  })
})

describe('what a field shows and sends', () => {
  it.each<[string, number]>([
    ['', 0],
    ['abc', 0],
    ['-', 0],
    ['3.5', 3.5],
    ['-2', -2],
    ['1e3', 1000],
  ])('number field %j sends %j', (text, number) => {
    expect(readNumber(text)).toBe(number)
  })

  it.each<[string, string[]]>([
    [' a ,, b ', ['a', 'b']],
    ['a,b,', ['a', 'b']],
    [' , ', []],
    ['', []],
    ['one item', ['one item']],
  ])('array field %j sends %j', (text, list) => {
    expect(readArray(text)).toEqual(list)
  })

  it.each<[JsonValue, string]>([
    [['a', 'b'], 'a, b'],
    [[], ''],
    ['a,b', ''],
    [null, ''],
  ])('array field shows %j as %j', (value, text) => {
    expect(arrayText(value)).toBe(text)
  })

  it.each<[JsonValue | undefined, boolean]>([
    [true, true],
    ['false', true],
    ['   ', true],
    ['no', true],
    [[], true],
    [1, true],
    [false, false],
    [0, false],
    ['', false],
    [null, false],
    [undefined, false],
  ])('switch for %j is on: %j', (value, on) => {
    expect(isSwitchOn(value)).toBe(on)
  })

  it.each<[JsonValue | undefined, string]>([
    ['text', 'text'],
    [42, '42'],
    [false, 'false'],
    [['a', 'b'], 'a, b'],
    [null, 'null'],
    [undefined, ''],
  ])('text form of %j is %j', (value, text) => {
    expect(textForm(value)).toBe(text)
  })
})
