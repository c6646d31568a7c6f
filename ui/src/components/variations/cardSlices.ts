import type { Instance } from '@/bridge/records'

// The same file read again: its version is the digest of its text.
const sameCard = (drawn: Instance, read: Instance) =>
  drawn === read || (drawn.id === read.id && drawn.version !== undefined && drawn.version === read.version)

/**
 * Cuts a list of variations into the slices it is drawn in. A card drawn before stays in the slice that drew it
 * (`drawn`, the slices of the list before), and a slice whose cards are all as they were is answered as the same
 * array, so that after a deletion, a save or a new card only the slices that hold them are drawn again. Cards new to
 * the list fill slices of `size` in their order.
 */
export function cutSlices(list: readonly Instance[], drawn: readonly Instance[][], size: number): Instance[][] {
  const home = new Map<string, number>()
  drawn.forEach((slice, index) => {
    for (const card of slice) home.set(card.id, index)
  })
  const slices: Instance[][] = []
  let run: Instance[] = []
  let runHome: number | undefined
  const close = () => {
    const before = runHome === undefined ? undefined : drawn[runHome]
    const same = before !== undefined && before.length === run.length && before.every((card, index) => sameCard(card, run[index]))
    slices.push(same ? before : run)
    run = []
  }
  for (const card of list) {
    const at = home.get(card.id)
    if (run.length > 0 && (at !== runHome || (at === undefined && run.length >= size))) close()
    runHome = at
    run.push(card)
  }
  if (run.length > 0) close()
  return slices
}
