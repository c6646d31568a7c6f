import { onBeforeUnmount, type Ref, ref, shallowRef, watch } from 'vue'
import { afterNextPaint, SLICE_MS } from '@/lib/afterPaint'
import { RecentCache, splitMarkdownBlocks } from './markdownBlocks'
import { highlightPiece, RENDER_ERROR_HTML } from './useMarkdown'

/**
 * The highlighted HTML of a markdown text's pieces, rendered a slice at a time with a painted frame between slices,
 * so that even the longest text never holds the page; the first slice comes with the change that brought the text.
 * A changed text starts again from its first piece, the unchanged pieces coming from the cache, and the pieces shown
 * stay until the new ones have caught up with them, so the preview never shrinks and grows again meanwhile. Pieces
 * are rendered only as far as `wanted` characters of the text, and further once it grows.
 */
export function useSlicedPreview(source: Ref<string>, wanted: Ref<number> = ref(Infinity)): Ref<string[]> {
  const cache = new RecentCache<string>()
  const shown = shallowRef<string[]>([])
  // A round ends only once a text has been rendered as far as wanted, so an interrupted one keeps what the last one had.
  let finished = true
  let stop = () => {}
  let pieces: string[] = []
  let html: string[] = []
  let length = 0
  let failed = false
  const slice = () => {
    if (failed) return
    const until = performance.now() + SLICE_MS
    try {
      while (html.length < pieces.length && length < wanted.value) {
        const piece = pieces[html.length]
        html.push(cache.get(piece, highlightPiece))
        length += piece.length
        if (performance.now() >= until) break
      }
    } catch {
      finished = failed = true
      shown.value = [RENDER_ERROR_HTML]
      return
    }
    finished = html.length === pieces.length || length >= wanted.value
    if (finished || html.length >= shown.value.length) shown.value = [...html]
    if (!finished) stop = afterNextPaint(slice)
  }
  watch(
    source,
    (text) => {
      stop()
      if (finished) cache.nextRound()
      finished = false
      pieces = splitMarkdownBlocks(text)
      html = []
      length = 0
      failed = false
      slice()
    },
    { immediate: true },
  )
  watch(wanted, () => {
    stop()
    slice()
  })
  onBeforeUnmount(() => stop())
  return shown
}
