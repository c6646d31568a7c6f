/** One cell of the month grid. */
export interface CalendarDay {
  date: Date
  text: string
  inMonth: boolean
}

const DATE_TEXT = /^(\d{4})-(\d{2})-(\d{2})$/

// Noon keeps every date clear of a daylight-saving change, which some zones make at midnight.
function localDate(year: number, month: number, day: number): Date {
  const date = new Date(year, month, day, 12)
  // Years below 100 would otherwise be taken as 1900 and later.
  date.setFullYear(year, month, day)
  return date
}

/** The local calendar day a YYYY-MM-DD text names, or null when it names none (2025-02-30). */
export function parseDateText(text: string): Date | null {
  const match = DATE_TEXT.exec(text)
  if (!match) return null
  const [year, month, day] = [Number(match[1]), Number(match[2]) - 1, Number(match[3])]
  const date = localDate(year, month, day)
  return date.getFullYear() === year && date.getMonth() === month && date.getDate() === day ? date : null
}

export function formatDateText(date: Date): string {
  const pad = (value: number, width: number) => String(value).padStart(width, '0')
  return `${pad(date.getFullYear(), 4)}-${pad(date.getMonth() + 1, 2)}-${pad(date.getDate(), 2)}`
}

/** Six weeks from the Sunday on or before the 1st: the month's days with the neighbours' around them. */
export function calendarDays(year: number, month: number): CalendarDay[] {
  const lead = localDate(year, month, 1).getDay()
  return Array.from({ length: 42 }, (_, index) => {
    const date = localDate(year, month, 1 - lead + index)
    return { date, text: formatDateText(date), inMonth: date.getMonth() === month }
  })
}
