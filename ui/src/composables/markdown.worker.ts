import { marked } from 'marked'

// The page's markdown, stock: GitHub-flavoured, a single line break kept as a break.
marked.setOptions({ gfm: true, breaks: true })

export interface PieceRequest {
  id: number
  texts: string[]
}

export type PieceAnswer = { id: number; html: string[] } | { id: number; failed: true }

// The page's type library describes a window; a worker's scope has these two.
const scope = self as unknown as {
  onmessage: (event: MessageEvent<PieceRequest>) => void
  postMessage: (message: PieceAnswer | 'ready') => void
}

scope.onmessage = ({ data: { id, texts } }) => {
  let answer: PieceAnswer
  try {
    answer = { id, html: texts.map((text) => marked.parse(text, { async: false })) }
  } catch {
    answer = { id, failed: true }
  }
  scope.postMessage(answer)
}

// The first rendering compiles the renderer's rules; done here, it counts to the loading, not to a piece's deadline,
// which starts once the worker says it is ready.
marked.parse('# a\n\n*b* __c__ `d` [e](f) <g> h@i.j www.k\n\n- l\n\n> m\n\n| n |\n| - |\n\n```\no\n```', { async: false })
scope.postMessage('ready')
