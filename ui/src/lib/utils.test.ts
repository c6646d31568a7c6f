import { describe, expect, it } from 'vitest'
import { reactive } from 'vue'
import { cn, jsonCopy } from './utils'

describe('cn', () => {
  it.each([
    [['px-2', 'px-4'], 'px-4'],
    [['h-10', false, 'w-10'], 'h-10 w-10'],
    [['bg-muted', 'bg-primary'], 'bg-primary'],
    [['bg-muted/30', 'bg-background'], 'bg-background'],
    [['h-10 w-10', 'h-8'], 'w-10 h-8'],
    [['text-sm text-primary-foreground', 'text-destructive'], 'text-sm text-destructive'],
    [['rounded-md', 'rounded-lg'], 'rounded-lg'],
    [['hover:bg-accent', 'hover:bg-primary/90'], 'hover:bg-primary/90'],
    [['a', ['b', { c: true, d: false }], null, undefined, ''], 'a b c'],
  ])('%j gives %j', (inputs, expected) => {
    expect(cn(...inputs)).toBe(expected)
  })
})

describe('jsonCopy', () => {
  it('copies maps in their order and every member name, as plain data that later edits cannot reach', () => {
    const tags = ['a']
    const source = reactive(new Map<string, unknown>([['b', tags], ['10', { __proto__: null, x: undefined, y: 1 }], ['__proto__', 'p']]))
    const own = JSON.parse('{"__proto__":{"n":1},"k":[1,null]}')
    const copy = jsonCopy({ values: source, own, gone: undefined })
    tags.push('later')
    expect([...copy.values.keys()]).toEqual(['b', '10', '__proto__'])
    expect(copy.values.get('b')).toEqual(['a'])
    expect(copy.values.get('10')).toEqual({ y: 1 })
    expect(Object.keys(copy.own)).toEqual(['__proto__', 'k'])
    expect(Object.getPrototypeOf(copy.own)).toBe(Object.prototype)
    expect('gone' in copy).toBe(false)
  })
})
