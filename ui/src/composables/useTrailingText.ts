import { onBeforeUnmount, type Ref, shallowRef, watch } from 'vue'
import { afterNextPaint } from '@/lib/afterPaint'

// Above this length a text's display may follow a frame behind the text itself.
export const TRAILING_LENGTH = 200_000

/**
 * A text that follows `source`: its first text, and every later one that is long, once the frame that shows it has
 * been painted, taking the latest text then; a later short text at once. Rendering a long text's preview on every
 * keystroke would hold the caret back; this way it catches up as soon as the typing leaves it time.
 */
export function useTrailingText(source: Ref<string>): Ref<string> {
  const shown = shallowRef('')
  let cancelPending: (() => void) | undefined
  const cancel = () => {
    cancelPending?.()
    cancelPending = undefined
  }
  const follow = (text: string, previous?: string) => {
    if (previous !== undefined && text.length < TRAILING_LENGTH) {
      cancel()
      shown.value = text
      return
    }
    if (cancelPending) return
    cancelPending = afterNextPaint(() => {
      cancelPending = undefined
      shown.value = source.value
    })
  }
  // The text it starts with trails at any length: an editor opening a template paints its text area first.
  watch(source, follow, { immediate: true })
  onBeforeUnmount(cancel)
  return shown
}
