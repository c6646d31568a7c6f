// The page's interface to the native shell. The drag region is the attribute `data-drag-region`: pressing on an
// element that carries it moves the window, a double click toggles maximize (handled by the shell's own script).
export { invoke, invokeText } from './core'
export { listen, type ShellEvent, type UnlistenFn } from './event'
export { getCurrentWindow } from './window'
export { getVersion } from './app'
export { relaunch, exit } from './process'
export { check, Update, type DownloadEvent } from './updater'
export { openUrl } from './opener'
