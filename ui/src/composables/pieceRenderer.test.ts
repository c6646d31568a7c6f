import { describe, expect, it } from 'vitest'
import { PIECE_DEADLINE_MS, PieceRenderer } from './pieceRenderer'

// Stock marked reads the rest of the text again at each of these openers: minutes, in any engine.
const hostile = ' _a_b'.repeat(40_000)

describe('PieceRenderer', () => {
  it('renders pieces in order, gives up on one past its deadline and renders the next in a new worker', async () => {
    const renderer = new PieceRenderer()
    const started = performance.now()
    const [first, overdue, after] = await Promise.all([renderer.render('*a*'), renderer.render(hostile), renderer.render('b\nc')])
    expect(first).toEqual({ html: '<p><em>a</em></p>\n' })
    expect(overdue).toEqual({ overdue: true })
    expect(after).toEqual({ html: '<p>b<br>c</p>\n' })
    // The deadline, a new worker's start and the last piece: far from the minutes the hostile piece would take.
    expect(performance.now() - started).toBeLessThan(PIECE_DEADLINE_MS + 10_000)
  })
})
