import { invoke } from './core'
import { shellInternals } from './internals'

// A native window, named by its label.
class ShellWindow {
  constructor(readonly label: string) {}

  show(): Promise<void> {
    return invoke('plugin:window|show', { label: this.label })
  }
}

// The window this page runs in ("main" when the shell is absent, which is the only window there is).
export function getCurrentWindow(): ShellWindow {
  return new ShellWindow(shellInternals()?.windowLabel ?? 'main')
}
