import { mount } from '@vue/test-utils'
import { describe, expect, it } from 'vitest'
import { nextTick } from 'vue'
import { Calendar, calendarDays, parseDateText } from '.'

// Also run under far-apart time zones (see tests/CMakeLists.txt): every day must stay the local calendar day.
const zone = Intl.DateTimeFormat().resolvedOptions().timeZone

const monthTitle = (year: number, month: number) =>
  `${new Intl.DateTimeFormat(undefined, { month: 'long' }).format(new Date(year, month, 1, 12))} ${year}`

describe(`Calendar in ${zone}`, () => {
  it('lays out February 2026 from Sunday the 1st to 14 March', () => {
    const days = calendarDays(2026, 1)
    expect(days).toHaveLength(42)
    expect(days[0].text).toBe('2026-02-01')
    expect(days[27]).toMatchObject({ text: '2026-02-28', inMonth: true })
    expect(days.slice(28).map((day) => day.text)).toEqual(
      Array.from({ length: 14 }, (_, index) => `2026-03-${String(index + 1).padStart(2, '0')}`),
    )
    expect(days.slice(28).every((day) => !day.inMonth)).toBe(true)
  })

  it('fills the first row from the previous month and crosses the year', () => {
    const days = calendarDays(2025, 0)
    expect(days.slice(0, 3).map((day) => [day.text, day.inMonth])).toEqual([
      ['2024-12-29', false],
      ['2024-12-30', false],
      ['2024-12-31', false],
    ])
    expect(days[3].text).toBe('2025-01-01')
  })

  it.each([
    ['2025-03-01', '2025-03-01'],
    ['2024-02-29', '2024-02-29'],
    ['2025-02-30', null],
    ['2025-2-3', null],
    ['', null],
  ])('reads %j as a local day', (text, expected) => {
    const date = parseDateText(text)
    expect(date && `${date.getFullYear()}-${date.getMonth() + 1}-${date.getDate()}`).toBe(
      expected && expected.split('-').map(Number).join('-'),
    )
  })

  it('opens 2025-03-01 on March 2025 with the 1st marked and sends the clicked day', async () => {
    const wrapper = mount(Calendar, { props: { modelValue: '2025-03-01' } })
    expect(wrapper.find('[data-calendar-title]').text()).toBe(monthTitle(2025, 2))
    const selected = wrapper.findAll('button[data-date]').filter((cell) => cell.classes('bg-primary'))
    expect(selected.map((cell) => [cell.attributes('data-date'), cell.text()])).toEqual([['2025-03-01', '1']])
    expect(wrapper.findAll('button[data-date]')).toHaveLength(42)

    // A muted day of the previous month may be chosen too.
    await wrapper.find('button[data-date="2025-02-23"]').trigger('click')
    expect(wrapper.emitted('update:modelValue')).toEqual([['2025-02-23']])
    await wrapper.setProps({ modelValue: '2025-02-23' })
    expect(wrapper.find('[data-calendar-title]').text()).toBe(monthTitle(2025, 1))
  })

  it('moves by a month, keeps its month for a text that names no day, and shows today by default', async () => {
    const wrapper = mount(Calendar)
    const today = new Date()
    expect(wrapper.find('[data-calendar-title]').text()).toBe(monthTitle(today.getFullYear(), today.getMonth()))
    await wrapper.setProps({ modelValue: '2025-12-10' })
    await wrapper.find('button[aria-label="Next month"]').trigger('click')
    expect(wrapper.find('[data-calendar-title]').text()).toBe(monthTitle(2026, 0))
    await wrapper.setProps({ modelValue: '2025-13-01' })
    await nextTick()
    expect(wrapper.find('[data-calendar-title]').text()).toBe(monthTitle(2026, 0))
    await wrapper.find('button[aria-label="Previous month"]').trigger('click')
    await wrapper.find('button[aria-label="Previous month"]').trigger('click')
    expect(wrapper.find('[data-calendar-title]').text()).toBe(monthTitle(2025, 10))
  })
})
