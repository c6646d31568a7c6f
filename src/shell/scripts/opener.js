// Links meant for a new window (target _blank, or Ctrl/Shift held) go to the system's default program instead.
// Registered on window so that page handlers, which run first, can claim the click with preventDefault.
(() => {
  'use strict'
  const shell = window.__shell
  const schemes = ['http:', 'https:', 'mailto:', 'tel:']
  window.addEventListener('click', (event) => {
    if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) return
    const link = event.target instanceof Element ? event.target.closest('a[href], area[href]') : null
    if (!link || !(link.target === '_blank' || event.ctrlKey || event.shiftKey)) return
    let url
    try {
      url = new URL(link.getAttribute('href'), document.baseURI)
    } catch {
      return
    }
    if (!schemes.includes(url.protocol)) return
    event.preventDefault()
    shell.invoke('plugin:opener|open_url', { url: url.href }).catch(() => {})
  })
})()
