import { NO_SHELL, shellInternals } from './internals'

// Calls a named command; resolves with its JSON answer, rejects with the command's error text (a plain string).
export function invoke<T>(cmd: string, args: Record<string, unknown> = {}): Promise<T> {
  const shell = shellInternals()
  if (!shell) return Promise.reject(NO_SHELL)
  return shell.invoke(cmd, args) as Promise<T>
}
