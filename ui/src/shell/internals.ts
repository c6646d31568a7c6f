// The native side injects `window.__shell` into our own pages before any page script runs. Everything here goes
// through it; outside the app window (tests, a plain browser) it is absent and calls reject.

export type EventCallback<T> = (event: { event: string; id: number; payload: T }) => void

export interface ShellInternals {
  readonly windowLabel: string
  invoke(cmd: string, args: Record<string, unknown>): Promise<unknown>
  invokeText(cmd: string, argsText: string): Promise<string>
  addListener(event: string, handler: EventCallback<unknown>): number
  removeListener(handlerId: number): void
}

declare global {
  interface Window {
    __shell?: ShellInternals
  }
}

export const NO_SHELL = 'The native shell is not available'

export function shellInternals(): ShellInternals | undefined {
  return typeof window === 'undefined' ? undefined : window.__shell
}
