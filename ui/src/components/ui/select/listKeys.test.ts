import { describe, expect, it } from 'vitest'
import { movedIndex, typeaheadBuffer, typeaheadIndex } from './listKeys'

describe('list keys', () => {
  it.each([
    ['ArrowDown', -1, 0],
    ['ArrowDown', 3, 3],
    ['ArrowUp', -1, 3],
    ['ArrowUp', 0, 0],
    ['Home', 2, 0],
    ['End', 0, 3],
    ['a', 1, null],
  ])('%s from %i of four goes to %j', (key, current, expected) => {
    expect(movedIndex(key, current, 4)).toBe(expected)
  })

  const labels = ['Apple', 'apricot', 'Banana', 'avocado']
  it.each([
    ['a', -1, 0],
    ['a', 0, 1],
    ['aa', 1, 3],
    ['a', 3, 0],
    ['ap', 0, 0],
    ['apr', 0, 1],
    ['av', 0, 3],
    ['c', 0, null],
  ])('typing %j from %i finds %j', (prefix, current, expected) => {
    expect(typeaheadIndex(labels, current, prefix)).toBe(expected)
  })

  it('starts the prefix again after a pause', () => {
    const typed = typeaheadBuffer(500)
    expect([typed('a', 0), typed('p', 100), typed('r', 700)]).toEqual(['a', 'ap', 'r'])
  })
})
