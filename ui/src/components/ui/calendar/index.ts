export { default as Calendar } from './Calendar.vue'
export { calendarDays, formatDateText, parseDateText } from './days'
