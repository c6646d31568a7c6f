// The page's interface to the native shell. The drag region is the attribute `data-drag-region`: pressing on an
// element that carries it moves the window, a double click toggles maximize (handled by the shell's own script).
export { invoke, invokeText } from './core'
export { listen, type ShellEvent, type UnlistenFn } from './event'
export { getCurrentWindow, ShellWindow, type Size, type Position, type Theme } from './window'
export { getVersion } from './app'
export { relaunch, exit } from './process'
export { check, Update, type DownloadEvent } from './updater'
export { message, type MessageKind, type MessageButtons, type MessageOptions } from './dialog'
export { openUrl } from './opener'
export { NO_SHELL } from './internals'
