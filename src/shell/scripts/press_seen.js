// Tells the shell that the page has taken a button press, so that the keys typed after it, which the shell holds
// until then, reach the page after the press (src/shell/gtk/press_ordered_keys.hpp). Captured on window, before any
// page handler can stop it.
(() => {
  'use strict'
  const channel = window.webkit.messageHandlers.__pressSeen
  window.addEventListener('mousedown', (event) => event.isTrusted && channel.postMessage(null), true)
})()
