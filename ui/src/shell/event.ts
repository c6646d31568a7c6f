import { invoke } from './core'
import { NO_SHELL, shellInternals, type EventCallback } from './internals'

export type ShellEvent<T> = { event: string; id: number; payload: T }
export type UnlistenFn = () => void

// Subscribes to a named event; resolves once the native side has registered the subscription.
export async function listen<T>(event: string, handler: (e: ShellEvent<T>) => void): Promise<UnlistenFn> {
  const shell = shellInternals()
  if (!shell) throw NO_SHELL
  // The handler is in place before the native side knows of it, so no delivery can slip between the two.
  const handlerId = shell.addListener(event, handler as EventCallback<unknown>)
  let eventId: number
  try {
    eventId = await invoke<number>('plugin:event|listen', { event, handler: handlerId })
  } catch (error) {
    shell.removeListener(handlerId)
    throw error
  }
  let active = true
  return () => {
    if (!active) return
    active = false
    shell.removeListener(handlerId)
    invoke('plugin:event|unlisten', { event, eventId }).catch(() => {})
  }
}
