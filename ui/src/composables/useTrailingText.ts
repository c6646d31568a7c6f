import { onBeforeUnmount, type Ref, shallowRef, watch } from 'vue'

// Above this length a text's display may follow a frame behind the text itself.
export const TRAILING_LENGTH = 200_000

/**
 * A text that follows `source`: at once while it is short, and for a long text once the frame that shows the
 * keystroke has been painted, taking the latest text then. Rendering a long text's preview on every keystroke would
 * hold the caret back; this way it catches up as soon as the typing leaves it time.
 */
export function useTrailingText(source: Ref<string>): Ref<string> {
  const shown = shallowRef('')
  let frame = 0
  let task: ReturnType<typeof setTimeout> | undefined
  const cancel = () => {
    cancelAnimationFrame(frame)
    clearTimeout(task)
    frame = 0
    task = undefined
  }
  const follow = (text: string) => {
    if (text.length < TRAILING_LENGTH) {
      cancel()
      shown.value = text
      return
    }
    if (frame || task) return
    // The frame's callbacks run before it is painted; the task after them runs once it has been.
    frame = requestAnimationFrame(() => {
      frame = 0
      task = setTimeout(() => {
        task = undefined
        shown.value = source.value
      })
    })
  }
  // A long text it starts with trails too: an editor opening a long template paints its text area first.
  watch(source, follow, { immediate: true })
  onBeforeUnmount(cancel)
  return shown
}
