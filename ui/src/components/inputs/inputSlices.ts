import type { InputDefinition } from '@/bridge/records'

/** One item of the panel's list, as its item is given it. */
export interface InputRow {
  name: string
  definition: InputDefinition
  isUsed: boolean
}

/** A slice of the list, drawn as one; its key stays while it holds rows, so an edit elsewhere leaves it alone. */
export interface InputSlice {
  key: number
  rows: InputRow[]
}

const sameRows = (a: InputRow[], b: InputRow[]) =>
  a.length === b.length &&
  a.every((row, index) => row.name === b[index].name && row.definition === b[index].definition && row.isUsed === b[index].isUsed)

/**
 * The first `count` rows in slices of at most `size` new rows each. A row stays in the slice of `before` that held it,
 * so that removing or adding an input changes only its own slice, not every later one; a slice whose rows are those
 * it had is that slice itself, so that an edit of one input, which gives a new map of all of them, draws only its own
 * slice again.
 */
export function slicesOf(rows: InputRow[], count: number, size: number, before: InputSlice[]): InputSlice[] {
  const drawn = rows.slice(0, count)
  const home = new Map<string, number>()
  before.forEach((slice, index) => slice.rows.forEach((row) => home.set(row.name, index)))
  // How many rows of each slice of `before` are still to be placed.
  const left = before.map(() => 0)
  for (const row of drawn) {
    const was = home.get(row.name)
    if (was !== undefined) left[was]++
  }
  let nextKey = before.reduce((key, slice) => Math.max(key, slice.key + 1), 0)
  const slices: InputSlice[] = []
  // The slice of `before` being filled. A row goes back to its own slice when that comes next in the list; a row moved
  // past others is placed like a new one, so that one move does not carry every slice it passed.
  let current = -1
  for (const row of drawn) {
    const was = home.get(row.name)
    const last = slices.at(-1)
    if (was !== undefined) left[was]--
    if (was !== undefined && was > current && left.slice(current + 1, was).every((rest) => rest === 0)) {
      current = was
      slices.push({ key: before[was].key, rows: [row] })
    } else if (last && (was === current || last.rows.length < size)) last.rows.push(row)
    else slices.push({ key: nextKey++, rows: [row] })
  }
  const byKey = new Map(before.map((slice) => [slice.key, slice]))
  return slices.map((slice) => {
    const old = byKey.get(slice.key)
    return old && sameRows(old.rows, slice.rows) ? old : slice
  })
}
