import { computed, onScopeDispose, ref, type Ref, shallowRef, toValue, watch, type MaybeRefOrGetter } from 'vue'
import { afterNextPaint, SLICE_MS } from '@/lib/afterPaint'
import { RecentCache, splitMarkdownBlocks } from './markdownBlocks'
import { pieceRenderer } from './pieceRenderer'
import { highlightHtml, RENDER_ERROR_HTML, sanitizeHtml, unrenderedHtml } from './previewHtml'

// The most HTML of one piece that is sanitised, in one task. Measured in the window's engine (bench/sanitizer_bench),
// the sanitiser's cost grows with the nesting of elements it removes as well as with the size: nested <div>s take
// about 60 ms at 16 KB, 340 ms at 64 KB and 17 s at 1 MB, flat prose about 1 ms a KB. A piece whose HTML is longer
// is shown as its text.
const SANITIZE_LIMIT = 32 * 1024
// Pieces longer than this are cut where more is wanted than has been rendered, so that the part shown meanwhile
// stays within what is sanitised.
const CUT_LENGTH = SANITIZE_LIMIT / 2

// Short pieces go to the worker together, up to this much text: one message for many paragraphs, and a few
// milliseconds of sanitising in the task that takes its answer.
const BATCH_LENGTH = 4 * 1024
// How often a preview that is catching up shows what it has: each showing lays the preview out again.
const PUBLISH_MS = 50

// The sanitised HTML of pieces rendered together. A request past its deadline is tried again a piece at a time, and
// a piece past it once more in the fresh worker (a busy machine can hold a worker back for a while), so that only a
// piece that holds the renderer is shown as its text, as is one whose HTML is longer than is sanitised.
async function renderPieces(parts: string[], tries = 2): Promise<string[]> {
  const result = await pieceRenderer().render(parts)
  if ('failed' in result) throw new Error('the markdown renderer failed')
  if ('html' in result)
    return result.html.map((html, index) => (html.length <= SANITIZE_LIMIT ? sanitizeHtml(html) : unrenderedHtml(parts[index])))
  if (parts.length > 1) return (await Promise.all(parts.map((part) => renderPieces([part])))).flat()
  return tries > 1 ? renderPieces(parts, tries - 1) : [unrenderedHtml(parts[0])]
}

/**
 * The one road from markdown to the page: the sanitised HTML of a text's pieces (splitMarkdownBlocks), rendered in
 * the worker and sanitised a few at a time, one request per task, so that no text holds the page however long it is.
 * Every change is taken up once the frame after it has been painted, so a keystroke never waits for the preview. A
 * changed text starts again from its first piece, the unchanged ones coming from the cache, and the pieces shown stay
 * until the new ones have caught up with them, so the preview never shrinks and grows again meanwhile. Pieces are
 * rendered only as far as `wanted` characters of the text, and further once it grows; a long piece that reaches past
 * that shows its first lines until then.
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
        const cut = Math.min(room, CUT_LENGTH)
        const part = piece.length > CUT_LENGTH && piece.length > room ? piece.slice(0, piece.lastIndexOf('\n', cut) + 1 || cut) : piece
        let value = cache.find(part)
        if (value === undefined) {
          // With it, the pieces after it that the cache lacks, as far as is wanted.
          const batch = [part]
          let batchLength = part.length
          for (let next = html.length + 1, reach = length + part.length; part === piece && next < pieces.length && reach < wanted.value; next++) {
            const following = pieces[next]
            if (batchLength + following.length > BATCH_LENGTH || cache.find(following) !== undefined) break
            batch.push(following)
            batchLength += following.length
            reach += following.length
          }
          const values = await renderPieces(batch)
          if (which !== round) return
          batch.forEach((rendered, index) => cache.keep(rendered, values[index]))
          value = values[0]
          sliceStart = performance.now()
        }
        html.push(value)
        if (part !== piece) break
        length += piece.length
        const now = performance.now()
        if (now - published >= PUBLISH_MS) publish(false)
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
