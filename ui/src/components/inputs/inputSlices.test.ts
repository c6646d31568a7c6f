import { describe, expect, it } from 'vitest'
import { type InputRow, slicesOf } from './inputSlices'

const rows = (count: number): InputRow[] =>
  Array.from({ length: count }, (_, index) => ({ name: `n${index}`, definition: { type: 'string' }, isUsed: true }))
const named = (name: string): InputRow => ({ name, definition: { type: 'string' }, isUsed: false })
const names = (slices: ReturnType<typeof slicesOf>) => slices.map((slice) => slice.rows.map((row) => row.name))

describe('slicesOf', () => {
  it('cuts the first rows into slices of the size', () => {
    const all = rows(7)
    expect(names(slicesOf(all, 5, 2, []))).toEqual([['n0', 'n1'], ['n2', 'n3'], ['n4']])
    expect(slicesOf(all, 100, 3, [])).toHaveLength(3)
    expect(slicesOf(all, 0, 3, [])).toEqual([])
  })

  it('fills the last slice before it starts another as more rows are drawn', () => {
    const all = rows(7)
    const after = slicesOf(all, 7, 2, slicesOf(all, 3, 2, []))
    expect(names(after)).toEqual([['n0', 'n1'], ['n2', 'n3'], ['n4', 'n5'], ['n6']])
    expect(new Set(after.map((slice) => slice.key)).size).toBe(4)
  })

  // A new map of rows after each edit: only the slices whose rows differ are new, and each row keeps its slice, so an
  // edit early in the list leaves every later slice as it was.
  it.each<[string, (all: InputRow[]) => InputRow[], string[][], boolean[]]>([
    ['nothing changed', (all) => all.map((row) => ({ ...row })), [['n0', 'n1'], ['n2', 'n3'], ['n4', 'n5']], [true, true, true]],
    [
      'a definition replaced',
      (all) => all.map((row, index) => (index === 3 ? { ...row, definition: { type: 'number' } } : { ...row })),
      [['n0', 'n1'], ['n2', 'n3'], ['n4', 'n5']],
      [true, false, true],
    ],
    ['an input no longer used', (all) => all.map((row, index) => ({ ...row, isUsed: index !== 5 })), [['n0', 'n1'], ['n2', 'n3'], ['n4', 'n5']], [true, true, false]],
    ['an input removed', (all) => all.filter((_, index) => index !== 2), [['n0', 'n1'], ['n3'], ['n4', 'n5']], [true, false, true]],
    ['a whole slice removed', (all) => all.filter((_, index) => index !== 2 && index !== 3), [['n0', 'n1'], ['n4', 'n5']], [true, true]],
    ['an input added at the end', (all) => [...all, named('new')], [['n0', 'n1'], ['n2', 'n3'], ['n4', 'n5'], ['new']], [true, true, true, false]],
    ['an input added between', (all) => [...all.slice(0, 2), named('new'), ...all.slice(2)], [['n0', 'n1'], ['new'], ['n2', 'n3'], ['n4', 'n5']], [true, false, true, true]],
    ['an input moved to the front', (all) => [all[4], ...all.filter((_, index) => index !== 4)], [['n4'], ['n0', 'n1'], ['n2', 'n3'], ['n5']], [false, true, true, false]],
    ['an input moved to the end', (all) => [...all.slice(1), all[0]], [['n1'], ['n2', 'n3'], ['n4', 'n5'], ['n0']], [false, true, true, false]],
  ])('%s keeps the unchanged slices', (_, edit, sliced, kept) => {
    const all = rows(6)
    const before = slicesOf(all, 6, 2, [])
    const after = slicesOf(edit(all), 7, 2, before)
    expect(names(after)).toEqual(sliced)
    expect(after.map((slice) => before.includes(slice))).toEqual(kept)
    expect(new Set(after.map((slice) => slice.key)).size).toBe(after.length)
  })
})
