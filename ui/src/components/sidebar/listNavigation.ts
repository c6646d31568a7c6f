/** Arrow keys move the focus between a list's row buttons and wrap at both ends; other keys are the rows'. */
export function navigateList(list: HTMLElement, event: KeyboardEvent) {
  if (event.key !== 'ArrowDown' && event.key !== 'ArrowUp') return
  event.preventDefault()
  const buttons = [...list.querySelectorAll('button')]
  if (buttons.length === 0) return
  const current = buttons.indexOf(document.activeElement as HTMLButtonElement)
  const next =
    event.key === 'ArrowDown'
      ? current === -1 || current === buttons.length - 1 ? 0 : current + 1
      : current <= 0 ? buttons.length - 1 : current - 1
  buttons[next].focus()
}
