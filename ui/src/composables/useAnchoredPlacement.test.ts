import { describe, expect, it } from 'vitest'
import { placeAnchored } from './useAnchoredPlacement'

const viewport = { width: 1280, height: 720 }

describe('placeAnchored', () => {
  it.each([
    ['below a trigger with room for it', { top: 100, left: 40 }, 240, { top: 134, left: 40, maxHeight: 578 }],
    ['inside the right edge for a trigger near it', { top: 100, left: 1200 }, 240, { top: 134, left: 972, maxHeight: 578 }],
    ['above a trigger at the window\'s bottom edge', { top: 680, left: 40 }, 240, { bottom: 44, left: 40, maxHeight: 668 }],
    ['below, as tall as the room, when neither side holds it and below has more', { top: 300, left: 40 }, 500, { top: 334, left: 40, maxHeight: 378 }],
  ])('places content 300 px wide %s', (_name, at, height, expected) => {
    const anchor = { ...at, width: 60, height: 30 }
    expect(placeAnchored(anchor, { width: 300, height }, viewport, 4)).toEqual(expected)
  })
})
