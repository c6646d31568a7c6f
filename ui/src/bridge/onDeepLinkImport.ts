import { invoke, listen } from '@/shell'

export const DEEP_LINK_IMPORT_EVENT = 'deep-link:import-template'

/**
 * Subscribes to template links handed over by the system. The listener is registered before frontend_ready is
 * called: from that call on the native side sends new links as events instead of parking them, so the reverse order
 * could lose a link that arrives in between. A link parked before the page was ready is frontend_ready's answer.
 */
export function onDeepLinkImport(callback: (url: string) => void): () => void {
  let active = true
  let unlisten: (() => void) | undefined

  listen<string>(DEEP_LINK_IMPORT_EVENT, (event) => {
    if (active) callback(event.payload)
  })
    .then(
      (remove) => {
        if (active) unlisten = remove
        else remove()
      },
      () => {},
    )
    .then(() => invoke<string | null>('frontend_ready', {}))
    .then(
      (parked) => {
        if (active && parked) callback(parked)
      },
      () => {},
    )

  return () => {
    active = false
    unlisten?.()
    unlisten = undefined
  }
}
