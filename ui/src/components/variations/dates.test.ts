import { describe, expect, it } from 'vitest'
import type { JsonValue } from '@/bridge/records'
import { cardDateFormatter, dateLabel } from './dates'

// The test run repeats this file far east and far west of UTC, where reading a day as UTC midnight shifts it.
describe('date labels name the stored calendar day in any zone', () => {
  it.each<[JsonValue | undefined, string | null]>([
    ['2025-03-01', 'March 1, 2025'],
    ['2025-12-31', 'December 31, 2025'],
    ['0099-01-02', 'January 2, 99'],
    ['2025-02-30', null],
    ['2025-03-01T23:30:00', 'March 1, 2025'],
    ['', null],
    ['someday', null],
    [undefined, null],
    [null, null],
    [true, null],
    [['2025-03-01'], null],
  ])('%j → %j', (value, label) => {
    expect(dateLabel(value)).toBe(label)
  })
})

describe('card dates in local time on the 12-hour clock', () => {
  const at = (hours: number, minutes: number) => new Date(2025, 0, 31, hours, minutes, 9, 42).toISOString()

  it.each<[string, { createdAt?: string; updatedAt?: string }, string]>([
    ['morning, two-digit hour', { updatedAt: at(8, 5) }, 'Jan 31, 2025, 08:05 AM'],
    ['evening', { updatedAt: at(20, 5) }, 'Jan 31, 2025, 08:05 PM'],
    ['just after midnight', { updatedAt: at(0, 0) }, 'Jan 31, 2025, 12:00 AM'],
    ['the change wins over the creation', { createdAt: at(1, 0), updatedAt: at(13, 30) }, 'Jan 31, 2025, 01:30 PM'],
    ['the creation when never changed', { createdAt: at(23, 59) }, 'Jan 31, 2025, 11:59 PM'],
    ['nothing without a time', {}, ''],
    ['nothing for an unreadable time', { updatedAt: 'yesterday' }, ''],
  ])('%s', (_name, times, text) => {
    expect(cardDateFormatter()(times)).toBe(text)
  })
})

describe('the kept card formatter', () => {
  it('follows the system to another zone', () => {
    const zone = process.env.TZ
    try {
      const seen = ['Asia/Tokyo', 'America/Los_Angeles'].map((name) => {
        process.env.TZ = name
        return cardDateFormatter()({ updatedAt: '2025-01-31T08:05:00.000Z' })
      })
      expect(seen).toEqual(['Jan 31, 2025, 05:05 PM', 'Jan 31, 2025, 12:05 AM'])
    } finally {
      if (zone === undefined) delete process.env.TZ
      else process.env.TZ = zone
    }
  })
})
