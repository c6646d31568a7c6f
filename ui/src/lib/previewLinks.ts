import { openUrl } from '@/shell'

// The addresses the system's default programs take; the shell's opener refuses any other.
const OPENED = new Set(['http:', 'https:', 'mailto:', 'tel:'])

/**
 * Click handler for rendered markdown. Following a link would replace the page (a relative address loads another
 * page of the app) and drop unsaved edits, so a click never navigates: an outside address goes to its default program,
 * anything else does nothing.
 */
export function onPreviewLinkClick(event: MouseEvent) {
  const link = event.target instanceof Element ? event.target.closest('a') : null
  if (!link) return
  event.preventDefault()
  const href = link.getAttribute('href')
  if (href === null) return
  let url: URL
  try {
    url = new URL(href, document.baseURI)
  } catch {
    return
  }
  if (OPENED.has(url.protocol)) openUrl(url.href).catch(() => {})
}
