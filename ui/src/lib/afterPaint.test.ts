import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { afterNextPaint } from './afterPaint'

beforeEach(() => vi.useFakeTimers({ toFake: ['requestAnimationFrame', 'cancelAnimationFrame', 'setTimeout', 'clearTimeout'] }))
afterEach(() => vi.useRealTimers())

describe('afterNextPaint', () => {
  it('runs once after the next frame, and not again when the late timer comes', () => {
    const callback = vi.fn()
    afterNextPaint(callback)
    expect(callback).not.toHaveBeenCalled()
    vi.advanceTimersToNextFrame()
    vi.advanceTimersByTime(1)
    expect(callback).toHaveBeenCalledTimes(1)
    vi.advanceTimersByTime(1_000)
    expect(callback).toHaveBeenCalledTimes(1)
  })

  it('runs by the late timer when no frame comes, and never once cancelled', () => {
    const late = vi.fn()
    const originalFrame = globalThis.requestAnimationFrame
    globalThis.requestAnimationFrame = () => 0
    try {
      afterNextPaint(late)
      vi.advanceTimersByTime(100)
      expect(late).toHaveBeenCalledTimes(1)
    } finally {
      globalThis.requestAnimationFrame = originalFrame
    }
    const cancelled = vi.fn()
    afterNextPaint(cancelled)()
    vi.advanceTimersByTime(1_000)
    expect(cancelled).not.toHaveBeenCalled()
  })
})
