import { NO_SHELL, shellInternals } from './internals'

// Calls a named command; resolves with its JSON answer, rejects with the command's error text (a plain string).
export function invoke<T>(cmd: string, args: Record<string, unknown> = {}): Promise<T> {
  const shell = shellInternals()
  if (!shell) return Promise.reject(NO_SHELL)
  return shell.invoke(cmd, args) as Promise<T>
}

// The same call with the arguments given as the JSON text of an object; resolves with the answer's JSON text.
export function invokeText(cmd: string, argsText: string): Promise<string> {
  const shell = shellInternals()
  if (!shell) return Promise.reject(NO_SHELL)
  return shell.invokeText(cmd, argsText)
}
