import { Worker as Thread } from 'node:worker_threads'
import { inject } from 'vitest'

// Inside the thread: the scope a page's worker sees, then the built worker itself.
const SCOPE = `
const { parentPort, workerData } = require('node:worker_threads')
globalThis.self = globalThis
globalThis.postMessage = (message) => parentPort.postMessage(message)
parentPort.on('message', (data) => globalThis.onmessage?.({ data }))
import(workerData)
`

/**
 * The page's `new Worker(url)` under jsdom, which has none: a thread of node's running the worker built from the
 * module at `url`. It is a real thread, so a worker busy past its deadline is stopped as the page stops it.
 */
class ThreadWorker {
  onmessage: ((event: { data: unknown }) => void) | null = null
  private readonly thread: Thread

  constructor(url: URL | string) {
    // The test run's transform gives the module's address under the page's root, as a development server would.
    const file = inject('builtWorkers')[new URL(url).pathname.slice(1)]
    if (!file) throw new Error(`no built worker for ${url}`)
    this.thread = new Thread(SCOPE, { eval: true, workerData: file })
    // A test's end never waits for a worker it left behind.
    this.thread.unref()
    this.thread.on('message', (data) => this.onmessage?.({ data }))
  }

  postMessage(message: unknown) {
    this.thread.postMessage(message)
  }

  terminate() {
    void this.thread.terminate()
  }
}

globalThis.Worker = ThreadWorker as unknown as typeof Worker
