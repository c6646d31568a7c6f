import { computed, onScopeDispose, ref, type Ref, shallowRef, toValue, watch, type MaybeRefOrGetter } from 'vue'
import { afterNextPaint, SLICE_MS } from '@/lib/afterPaint'
import { RecentCache, splitMarkdownBlocks } from './markdownBlocks'
import { pieceRenderer } from './pieceRenderer'
import { highlightHtml, RENDER_ERROR_HTML, sanitizeHtml, unrenderedHtml } from './previewHtml'

// Pieces longer than this are cut where more is wanted than has been rendered.
const CUT_LENGTH = 64 * 1024

// The sanitised HTML of one piece: rendered in the worker, or its text when the worker ran past its deadline.
async function renderPiece(piece: string): Promise<string> {
  const result = await pieceRenderer().render(piece)
  if ('failed' in result) throw new Error('the markdown renderer failed')
  return 'html' in result ? sanitizeHtml(result.html) : unrenderedHtml(piece)
}

/**
 * The one road from markdown to the page: the sanitised HTML of a text's pieces (splitMarkdownBlocks), each rendered
 * in the worker and sanitised on its own, one piece per task, so that no text holds the page however long it is.
 * Every change is taken up once the frame after it has been painted, so a keystroke never waits for the preview. A
 * changed text starts again from its first piece, the unchanged ones coming from the cache, and the pieces shown stay
 * until the new ones have caught up with them, so the preview never shrinks and grows again meanwhile. Pieces are
 * rendered only as far as `wanted` characters of the text, and further once it grows; a long piece that reaches past
 * that shows its lines up to there until then.
 */
export function useMarkdown(source: MaybeRefOrGetter<string>, wanted: Ref<number> = ref(Infinity)) {
  const cache = new RecentCache<string>()
  const renderedBlocks = shallowRef<string[]>([])
  let round = 0
  let stop = () => {}
  // A round that was cut short keeps the cache's entries of the one before, which the next round still needs.
  let finished = true

  async function render(text: string, which: number) {
    const pieces = splitMarkdownBlocks(text)
    const html: string[] = []
    let length = 0
    let published = performance.now()
    // Where the work since the last task began: pieces from the cache come without a task between them.
    let sliceStart = published
    const publish = (done: boolean) => {
      if (done || html.length >= renderedBlocks.value.length) renderedBlocks.value = [...html]
      published = performance.now()
    }
    try {
      while (html.length < pieces.length && length < wanted.value) {
        const piece = pieces[html.length]
        const room = wanted.value - length
        // A text with no blank line is one piece: its lines up to what is wanted stand for it meanwhile.
        const part = piece.length > CUT_LENGTH && piece.length > room ? piece.slice(0, piece.lastIndexOf('\n', room) + 1 || room) : piece
        let value = cache.find(part)
        if (value === undefined) {
          value = await renderPiece(part)
          if (which !== round) return
          cache.keep(part, value)
          sliceStart = performance.now()
        }
        html.push(value)
        if (part !== piece) break
        length += piece.length
        const now = performance.now()
        if (now - published >= SLICE_MS) publish(false)
        if (now - sliceStart >= SLICE_MS) {
          await new Promise<void>((resolve) => (stop = afterNextPaint(resolve)))
          if (which !== round) return
          sliceStart = performance.now()
        }
      }
    } catch {
      if (which !== round) return
      finished = true
      renderedBlocks.value = [RENDER_ERROR_HTML]
      return
    }
    finished = true
    publish(true)
  }

  const start = () => {
    stop()
    const which = ++round
    stop = afterNextPaint(() => {
      if (finished) cache.nextRound()
      finished = false
      void render(toValue(source), which)
    })
  }
  watch(() => toValue(source), start, { immediate: true })
  watch(wanted, start)
  onScopeDispose(() => {
    round++
    stop()
  })

  const highlights = new RecentCache<string>()
  const highlightedBlocks = computed(() => {
    highlights.nextRound()
    return renderedBlocks.value.map((html) => highlights.get(html, highlightHtml))
  })
  const renderedHtml = computed(() => renderedBlocks.value.join(''))
  return { renderedBlocks, renderedHtml, highlightedBlocks }
}
