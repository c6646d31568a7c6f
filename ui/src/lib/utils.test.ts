import { describe, expect, it } from 'vitest'
import { cn } from './utils'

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
