import { onBeforeUnmount, type Ref, ref, shallowRef, watch } from 'vue'
import { afterNextPaint, SLICE_MS } from '@/lib/afterPaint'
import { RecentCache, splitMarkdownBlocks } from './markdownBlocks'
import { highlightPiece, RENDER_ERROR_HTML } from './useMarkdown'

// Pieces longer than this are cut where more is wanted than has been rendered.
const CUT_LENGTH = 64 * 1024

/**
 * The highlighted HTML of a markdown text's pieces, rendered a slice at a time with a painted frame between slices,
 * so that even the longest text never holds the page; the first slice comes with the change that brought the text.
 * A changed text starts again from its first piece, the unchanged pieces coming from the cache, and the pieces shown
 * stay until the new ones have caught up with them, so the preview never shrinks and grows again meanwhile. Pieces
 * are rendered only as far as `wanted` characters of the text, and further once it grows; a long piece that reaches
 * past that shows its lines up to there until then.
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
  // Whether the last piece shown is only the beginning of a long one; it is rendered again once more is wanted.
  let cut = false
  const slice = () => {
    if (failed) return
    if (cut) html.pop()
    cut = false
    const until = performance.now() + SLICE_MS
    try {
      while (html.length < pieces.length && length < wanted.value) {
        const piece = pieces[html.length]
        const room = wanted.value - length
        if (piece.length > CUT_LENGTH && piece.length > room) {
          // A text with no blank line is one piece: its lines up to what is wanted stand for it meanwhile.
          html.push(highlightPiece(piece.slice(0, piece.lastIndexOf('\n', room) + 1 || room)))
          cut = true
          break
        }
        html.push(cache.get(piece, highlightPiece))
        length += piece.length
        if (performance.now() >= until) break
      }
    } catch {
      finished = failed = true
      shown.value = [RENDER_ERROR_HTML]
      return
    }
    finished = cut || html.length === pieces.length || length >= wanted.value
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
      cut = false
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
