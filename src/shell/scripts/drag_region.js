// A primary-button press on an element that itself carries data-drag-region moves the window; a double press
// toggles maximize. Children without the attribute (buttons in a title bar) keep their clicks.
(() => {
  'use strict'
  const shell = window.__shell
  document.addEventListener('mousedown', (event) => {
    if (event.button !== 0 || !(event.target instanceof Element) || !event.target.hasAttribute('data-drag-region'))
      return
    event.preventDefault()
    const command = event.detail === 2 ? 'internal_toggle_maximize' : 'start_dragging'
    shell.invoke(`plugin:window|${command}`, { label: shell.windowLabel }).catch(() => {})
  })
})()
