import type { PieceAnswer, PieceRequest } from './markdown.worker'

// How long one request may take to render before its pieces are given up; well above what a request of ordinary
// prose takes, far below a freeze.
export const PIECE_DEADLINE_MS = 250

export type PieceResult = { html: string[] } | { overdue: true } | { failed: true }

interface Pending {
  request: PieceRequest
  resolve: (result: PieceResult) => void
}

const startWorker = () => new Worker(new URL('./markdown.worker.ts', import.meta.url), { type: 'module' })

/**
 * Renders markdown pieces in a worker, a request of pieces at a time, each request within PIECE_DEADLINE_MS of the
 * worker taking it up. A request past its deadline answers `overdue` and the worker is replaced, so no text can keep
 * the next requests waiting; the page's own thread never runs the renderer.
 */
export class PieceRenderer {
  private worker!: Worker
  private ready = false
  private current: Pending | undefined
  private queue: Pending[] = []
  private deadline: ReturnType<typeof setTimeout> | undefined
  private nextId = 0

  constructor(private readonly start: () => Worker = startWorker) {
    this.replaceWorker()
  }

  render(texts: string[]): Promise<PieceResult> {
    return new Promise((resolve) => {
      this.queue.push({ request: { id: this.nextId++, texts }, resolve })
      this.sendNext()
    })
  }

  private replaceWorker() {
    this.worker?.terminate()
    this.ready = false
    this.worker = this.start()
    this.worker.onmessage = ({ data }: MessageEvent<PieceAnswer | 'ready'>) => {
      if (data === 'ready') {
        this.ready = true
        this.sendNext()
      } else if (data.id === this.current?.request.id) {
        this.finish('html' in data ? { html: data.html } : { failed: true })
      }
    }
  }

  private sendNext() {
    if (!this.ready || this.current || this.queue.length === 0) return
    this.current = this.queue.shift()!
    this.worker.postMessage(this.current.request)
    this.deadline = setTimeout(() => {
      this.replaceWorker()
      this.finish({ overdue: true })
    }, PIECE_DEADLINE_MS)
  }

  private finish(result: PieceResult) {
    clearTimeout(this.deadline)
    const done = this.current!
    this.current = undefined
    done.resolve(result)
    this.sendNext()
  }
}

let shared: PieceRenderer | undefined

/** The page's one renderer, made when first needed: all its previews share the worker. */
export const pieceRenderer = () => (shared ??= new PieceRenderer())
