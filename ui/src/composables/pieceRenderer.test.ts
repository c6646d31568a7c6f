import { describe, expect, it } from 'vitest'
import { PIECE_DEADLINE_MS, PieceRenderer } from './pieceRenderer'

// Stock marked reads the rest of the text again at each of these openers: minutes, in any engine.
const hostile = ' _a_b'.repeat(40_000)

describe('PieceRenderer', () => {
  it('renders requests in order, gives up on one past its deadline and renders the next in a new worker', async () => {
    const renderer = new PieceRenderer()
    const started = performance.now()
    const [first, overdue, after] = await Promise.all([renderer.render(['*a*', '# b']), renderer.render(['c', hostile]), renderer.render(['d\ne'])])
    expect(first).toEqual({ html: ['<p><em>a</em></p>\n', '<h1>b</h1>\n'] })
    expect(overdue).toEqual({ overdue: true })
    expect(after).toEqual({ html: ['<p>d<br>e</p>\n'] })
    // The deadline, a new worker's start and the last piece: far from the minutes the hostile piece would take.
    expect(performance.now() - started).toBeLessThan(PIECE_DEADLINE_MS + 10_000)
  })
})
