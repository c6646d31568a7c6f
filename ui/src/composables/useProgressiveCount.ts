import { getCurrentScope, nextTick, onScopeDispose, ref, watch } from 'vue'

/** The step the count moves in, and how many items the first task draws. */
export const SLICE = 50
// What one step may spend drawing, with its style and layout, by default: half the 250 ms a page may be held, the
// rest left to its paint and a busy machine. A step costs a good part of its time whatever it draws, so a smaller
// budget draws a long list in many more frames.
const BUDGET_MS = 120

/**
 * How many of `items` to draw: a slice at once, then more in later steps, each as many as the last one's drawing,
 * style and layout time says fit the budget, until all are drawn. A list that mostly holds what was drawn (the same
 * list after a deletion) keeps what it shows, so the view does not jump; any other list starts over. Nothing is left
 * scheduled once the owner is gone. `budget` is how long the steps between two frames may hold the page, in ms.
 */
export function useProgressiveCount<T>(items: () => readonly T[], key: (item: T) => string, budget = BUDGET_MS) {
  const count = ref(0)
  let timer: ReturnType<typeof setTimeout> | undefined
  let frame = 0
  let generation = 0
  // When the page was last drawn.
  let drawnAt = performance.now()

  function stop() {
    clearTimeout(timer)
    cancelAnimationFrame(frame)
    generation++
  }

  async function grow(total: number, step: number, run: number) {
    const started = performance.now()
    count.value = Math.min(total, count.value + step)
    await nextTick()
    if (run !== generation || count.value >= total) return
    // Most of what a step costs is the style and layout of what it drew, which the page would otherwise do after
    // this task, unmeasured: done here, the next step's size follows the whole cost.
    void document.documentElement.offsetHeight
    const spent = performance.now() - started
    const next = spent < budget / 2 ? step * 2 : spent > budget ? Math.max(SLICE, Math.floor(step / 2 / SLICE) * SLICE) : step
    // The next step follows in a task of its own while the page, held since it was last drawn, would still be held
    // for less than the budget; otherwise it waits for the next frame. WebKit draws only once the queued tasks have
    // run, so steps in tasks alone would hold the page for all of them.
    if (performance.now() - drawnAt + (spent * next) / step <= budget) timer = setTimeout(() => void grow(total, next, run), 0)
    else
      frame = requestAnimationFrame(() => {
        drawnAt = performance.now()
        void grow(total, next, run)
      })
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
      count.value = unseen <= SLICE ? kept : 0
      void grow(list.length, SLICE, generation)
    },
    { immediate: true },
  )
  if (getCurrentScope()) onScopeDispose(stop)
  return count
}
