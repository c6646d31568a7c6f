import { describe, expect, it } from 'vitest'
import type { JsonValue } from '@/bridge/records'
import { mapOf } from '@/testing/maps'
import { cardCopyText } from './cardCopyText'

describe('cardCopyText', () => {
  it.each<[string, string, Record<string, JsonValue>, string]>([
    ['stored values only: a placeholder added later stays', 'Hi {{ name }}, {{ added_later }}', { name: 'Ann' }, 'Hi Ann, {{ added_later }}'],
    ['lists, booleans and numbers in their text form', '{{ tags }}|{{ on }}|{{ off }}|{{ n }}', { tags: ['a', 'b'], on: true, off: false, n: 0 }, 'a, b|true|false|0'],
    ['a condition on an input without a stored value is false', '{% if added_later %}A{% else %}B{% endif %}', {}, 'B'],
    ['conditions on stored values', '{% if formal %}Dear {{ name }}{% else %}Hey{% endif %}', { formal: 'false', name: 'Sir' }, 'Dear Sir'],
    ['dollar patterns in values stay as typed', '{{ a }}', { a: '$& $$' }, '$& $$'],
    ['stored order: a value holding a later placeholder is filled', '{{ a }}', { a: '{{ b }}', b: 'x' }, 'x'],
  ])('%s', (_name, content, stored, text) => {
    expect(cardCopyText(content, mapOf(stored))).toBe(text)
  })
})
