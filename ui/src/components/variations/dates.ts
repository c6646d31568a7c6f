import type { JsonValue } from '@/bridge/records'
import { parseDateText } from '@/components/ui/calendar'

const DATE_TEXT = /^\d{4}-\d{2}-\d{2}$/

// U+202F is what newer ICU puts before AM and PM; a plain space reads the same everywhere.
const withPlainSpaces = (text: string) => text.replace(/\u202f/g, ' ')

const CARD_FORMAT: Intl.DateTimeFormatOptions = {
  month: 'short',
  day: 'numeric',
  year: 'numeric',
  hour: '2-digit',
  minute: '2-digit',
  hour12: true,
}
const LABEL_FORMAT: Intl.DateTimeFormatOptions = { month: 'long', day: 'numeric', year: 'numeric' }

/**
 * A date text names a calendar day where the user is, as the calendar reads it, not midnight UTC, which is the day
 * before west of it. Other texts and numbers are read as the web view reads dates.
 */
function readDate(value: JsonValue | undefined): Date | null {
  if (typeof value === 'string' && DATE_TEXT.test(value)) return parseDateText(value)
  if (typeof value !== 'number' && (typeof value !== 'string' || value === '')) return null
  const date = new Date(value)
  return Number.isNaN(date.getTime()) ? null : date
}

export function dateLabel(value: JsonValue | undefined): string | null {
  const date = readDate(value)
  return date ? date.toLocaleDateString('en-US', LABEL_FORMAT) : null
}

// Making a formatter costs far more than using one, so one is kept; it is bound to the zone it was made in, so it is
// kept for that zone only, and the zone is asked once for a whole list. The same function is answered while the zone
// stays, so that the cards a new list shares with the last one need not be drawn again.
type CardDate = (times: { createdAt?: string; updatedAt?: string }) => string
let kept: { zone: string; dateOf: CardDate } | undefined

/**
 * Formats the card dates of one list in the zone the system is in now: the local time of the last change, else of
 * the creation; nothing for a missing or unreadable time.
 */
export function cardDateFormatter(): CardDate {
  const zone = Intl.DateTimeFormat().resolvedOptions().timeZone
  if (kept?.zone === zone) return kept.dateOf
  const format = new Intl.DateTimeFormat('en-US', { ...CARD_FORMAT, timeZone: zone })
  const dateOf: CardDate = (times) => {
    const text = times.updatedAt ?? times.createdAt
    if (text === undefined) return ''
    const date = new Date(text)
    return Number.isNaN(date.getTime()) ? '' : withPlainSpaces(format.format(date))
  }
  kept = { zone, dateOf }
  return dateOf
}
