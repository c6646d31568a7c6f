import type { InputDefinition } from '@/bridge/records'

/** One item of the panel's list, as its item is given it. */
export interface InputRow {
  name: string
  definition: InputDefinition
  isUsed: boolean
}

const sameRows = (a: InputRow[], b: InputRow[]) =>
  a.length === b.length &&
  a.every((row, index) => row.name === b[index].name && row.definition === b[index].definition && row.isUsed === b[index].isUsed)

/**
 * The first `count` rows in slices of `size`. A slice whose rows are those of the same slice in `before` is that
 * slice itself, so that an edit of one input, which gives a new map of all of them, draws only its own slice again.
 */
export function slicesOf(rows: InputRow[], count: number, size: number, before: InputRow[][]): InputRow[][] {
  return Array.from({ length: Math.ceil(Math.min(count, rows.length) / size) }, (_, index) => {
    const slice = rows.slice(index * size, (index + 1) * size)
    const old = before[index]
    return old && sameRows(old, slice) ? old : slice
  })
}
