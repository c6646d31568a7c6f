import { describe, expect, it } from 'vitest'
import { extractPlaceholders } from './placeholders'

describe('extractPlaceholders', () => {
  it('lists placeholders first, then condition-only names, each once', () => {
    const text = '{% if flag %}{{ b }}{% endif %}{{a}}{{  b\n}}{% if {{ c }} %}{{ a-b }}{{}}{% if not flag %}'
    expect(extractPlaceholders(text)).toEqual(['b', 'a', 'c', 'flag'])
  })
})
