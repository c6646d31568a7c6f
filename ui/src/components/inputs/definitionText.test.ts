import { describe, expect, it } from 'vitest'
import type { JsonValue } from '@/bridge/records'
import { cleanInputName, defaultText, editedDefinition, readDefault } from './definitionText'

describe('cleanInputName', () => {
  it.each([
    ['  first   name  ', 'first_name'],
    ['e-mail address!', 'email_address'],
    ['!!!', ''],
    ['tab\tand\nline', 'tab_and_line'],
    ['naïve café', 'nave_caf'],
    ['a__b 9', 'a__b_9'],
  ])('%j gives %j', (typed, name) => {
    expect(cleanInputName(typed)).toBe(name)
  })
})

describe('readDefault', () => {
  it.each<[string, string, JsonValue | undefined]>([
    ['number', '3.5', 3.5],
    ['number', '12abc', 12],
    ['number', '  -7', -7],
    ['number', '1e3', 1000],
    ['number', 'abc', undefined],
    ['number', 'Infinity', undefined],
    ['number', '', undefined],
    ['boolean', 'TRUE', true],
    ['boolean', 'True', true],
    ['boolean', 'yes', false],
    ['boolean', '1', false],
    ['boolean', '', undefined],
    ['array', '["a", "b"]', ['a', 'b']],
    ['array', '{"a": 1}', undefined],
    ['array', 'word', undefined],
    ['date', '2025-02-30', '2025-02-30'],
    ['date', '2025-2-3', undefined],
    ['string', ' as typed ', ' as typed '],
    ['enum', 'x', 'x'],
    ['colour', '#fff', '#fff'],
    ['textarea', '', undefined],
  ])('%s from %j gives %j', (type, text, value) => {
    expect(readDefault(type, text)).toEqual(value)
  })
})

describe('defaultText', () => {
  it.each<[JsonValue | undefined, string]>([
    [undefined, ''],
    ['text', 'text'],
    [true, 'true'],
    [3, '3'],
    [['a', 'b'], '["a","b"]'],
  ])('%j shows as %j', (value, text) => {
    expect(defaultText(value)).toBe(text)
  })
})

describe('editedDefinition', () => {
  it.each([
    ['keeps the description and other fields', { type: 'string', description: 'd', extra: 1 }, 'string', 'v', '', { type: 'string', description: 'd', extra: 1, default: 'v' }],
    ['drops a default the new type cannot read', { type: 'string', default: 'abc' }, 'number', 'abc', '', { type: 'number' }],
    ['splits options, trimming and dropping empty pieces', { type: 'enum' }, 'enum', '', ' a, ,b ,', { type: 'enum', options: ['a', 'b'] }],
    ['blank options text gives no options', { type: 'enum', options: ['a'] }, 'enum', '', '  ', { type: 'enum' }],
    ['other types lose their options', { type: 'enum', options: ['a', 'b'] }, 'string', '', 'a, b', { type: 'string' }],
  ])('%s', (_name, definition, type, defaultSource, optionsSource, expected) => {
    expect(editedDefinition(definition as never, type, defaultSource, optionsSource)).toStrictEqual(expected)
  })
})
