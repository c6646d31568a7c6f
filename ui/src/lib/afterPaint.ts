// How long one slice of work that is spread over frames may hold the page.
export const SLICE_MS = 8

/**
 * Runs `callback` once the next frame has been painted: a frame's callbacks run before it is painted, and a task
 * queued from them runs after. Answers a function that cancels the call.
 */
export function afterNextPaint(callback: () => void): () => void {
  let task: ReturnType<typeof setTimeout> | undefined
  const frame = requestAnimationFrame(() => (task = setTimeout(callback)))
  return () => {
    cancelAnimationFrame(frame)
    clearTimeout(task)
  }
}
