import { describe, expect, it } from 'vitest'
import { compareVersions } from './compareVersions'

describe('compareVersions', () => {
  it.each([
    ['0.3.2', '0.3.2', 0],
    ['1.2', '1.2.0', 0],
    ['1', '1.0.0', 0],
    ['0.3.2-beta', '0.3.2', 0],
    ['0.3.2-beta.5', '0.3.2-rc.1', 0],
    ['0.3.1', '0.3.2', -1],
    ['0.3.10', '0.3.9', 1],
    ['0.10.0', '0.9.9', 1],
    ['1.0.0', '0.99.99', 1],
    ['0.2.9', '0.3.0', -1],
    // Only the first three parts count.
    ['1.2.3.9', '1.2.3', 0],
    // A part that is no number counts 0.
    ['1.x.3', '1.0.3', 0],
    ['abc', '0.0.0', 0],
    ['', '0.0.1', -1],
    ['v1.0.0', '0.1.0', -1],
  ])('%j against %j gives %i', (a, b, expected) => {
    expect(compareVersions(a, b)).toBe(expected)
    expect(compareVersions(b, a)).toBe(-expected || 0)
  })
})
