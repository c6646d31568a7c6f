// How long one slice of work that is spread over frames may hold the page.
export const SLICE_MS = 8

// WebKit may hold back frame callbacks of a page it deems idle, for a second or more; the work comes by then anyway.
const LATEST_MS = 100

/**
 * Runs `callback` once the next frame has been painted (a frame's callbacks run before it is painted, and a task
 * queued from them runs after), or after LATEST_MS when no frame comes. Answers a function that cancels the call.
 */
export function afterNextPaint(callback: () => void): () => void {
  let task: ReturnType<typeof setTimeout> | undefined
  const cancel = () => {
    cancelAnimationFrame(frame)
    clearTimeout(task)
    clearTimeout(latest)
  }
  const run = () => {
    cancel()
    callback()
  }
  const frame = requestAnimationFrame(() => (task = setTimeout(run)))
  const latest = setTimeout(run, LATEST_MS)
  return cancel
}
