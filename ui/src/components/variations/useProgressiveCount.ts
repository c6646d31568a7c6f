import { getCurrentScope, onScopeDispose, ref, watch } from 'vue'

/** How many items the first frame shows, and each later frame adds: a slice small enough to keep the page answering. */
export const SLICE = 50

/**
 * How many of `items` to draw: a slice at once, then one more slice each animation frame until all are drawn. A list
 * that mostly holds what was drawn (the same list after a deletion) keeps what it shows, so the view does not jump;
 * any other list starts over with a slice. Nothing is left scheduled once the owner is gone.
 */
export function useProgressiveCount<T>(items: () => readonly T[], key: (item: T) => string, slice = SLICE) {
  const count = ref(0)
  let frame = 0

  function stop() {
    cancelAnimationFrame(frame)
    frame = 0
  }

  function grow(total: number) {
    count.value = Math.min(total, count.value + slice)
    frame = count.value < total ? requestAnimationFrame(() => grow(total)) : 0
  }

  watch(
    items,
    (list, previous = []) => {
      stop()
      const drawn = new Set(previous.slice(0, count.value).map(key))
      const kept = Math.min(count.value, list.length)
      let unseen = 0
      for (let index = 0; index < kept; index++) if (!drawn.has(key(list[index]))) unseen++
      // Only the items not drawn before cost a full drawing; more of them than a slice would hold the page.
      count.value = unseen <= slice ? kept : 0
      grow(list.length)
    },
    { immediate: true },
  )
  if (getCurrentScope()) onScopeDispose(stop)
  return count
}
