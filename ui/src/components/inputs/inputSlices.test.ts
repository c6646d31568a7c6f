import { describe, expect, it } from 'vitest'
import { type InputRow, slicesOf } from './inputSlices'

const rows = (count: number): InputRow[] =>
  Array.from({ length: count }, (_, index) => ({ name: `n${index}`, definition: { type: 'string' }, isUsed: true }))

describe('slicesOf', () => {
  it('cuts the first rows into slices of the size', () => {
    const all = rows(7)
    expect(slicesOf(all, 5, 2, []).map((slice) => slice.map((row) => row.name))).toEqual([['n0', 'n1'], ['n2', 'n3'], ['n4', 'n5']])
    expect(slicesOf(all, 100, 3, [])).toHaveLength(3)
    expect(slicesOf(all, 0, 3, [])).toEqual([])
  })

  // A new map of rows after each edit: only the slices whose rows differ are new arrays.
  it.each<[string, (all: InputRow[]) => InputRow[], boolean[]]>([
    ['nothing changed', (all) => all.map((row) => ({ ...row })), [true, true, true]],
    ['a definition replaced', (all) => all.map((row, index) => (index === 3 ? { ...row, definition: { type: 'number' } } : { ...row })), [true, false, true]],
    ['an input no longer used', (all) => all.map((row, index) => ({ ...row, isUsed: index !== 5 })), [true, true, false]],
    ['an input removed', (all) => all.filter((_, index) => index !== 2), [true, false, false]],
    ['an input added at the end', (all) => [...all, { name: 'new', definition: { type: 'string' }, isUsed: false }], [true, true, true]],
  ])('%s keeps the unchanged slices', (_, edit, kept) => {
    const all = rows(6)
    const before = slicesOf(all, 6, 2, [])
    const after = slicesOf(edit(all), 7, 2, before)
    expect(after.slice(0, 3).map((slice, index) => slice === before[index])).toEqual(kept)
  })
})
