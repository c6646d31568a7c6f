import { invoke } from './core'
import { shellInternals } from './internals'

export type Size = { width: number; height: number }
export type Position = { x: number; y: number }
export type Theme = 'light' | 'dark'

// A native window, named by its label. Sizes and positions are in physical pixels.
export class ShellWindow {
  constructor(readonly label: string) {}

  private call<T>(command: string, args: Record<string, unknown> = {}): Promise<T> {
    return invoke<T>(`plugin:window|${command}`, { label: this.label, ...args })
  }

  show(): Promise<void> { return this.call('show') }
  setFocus(): Promise<void> { return this.call('set_focus') }
  startDragging(): Promise<void> { return this.call('start_dragging') }
  toggleMaximize(): Promise<void> { return this.call('internal_toggle_maximize') }

  title(): Promise<string> { return this.call('title') }
  theme(): Promise<Theme | null> { return this.call('theme') }
  scaleFactor(): Promise<number> { return this.call('scale_factor') }
  innerSize(): Promise<Size> { return this.call('inner_size') }
  outerSize(): Promise<Size> { return this.call('outer_size') }
  innerPosition(): Promise<Position> { return this.call('inner_position') }
  outerPosition(): Promise<Position> { return this.call('outer_position') }
  isVisible(): Promise<boolean> { return this.call('is_visible') }
  isFocused(): Promise<boolean> { return this.call('is_focused') }
  isMaximized(): Promise<boolean> { return this.call('is_maximized') }
  isMinimized(): Promise<boolean> { return this.call('is_minimized') }
  isFullscreen(): Promise<boolean> { return this.call('is_fullscreen') }
  isDecorated(): Promise<boolean> { return this.call('is_decorated') }
  isResizable(): Promise<boolean> { return this.call('is_resizable') }
  isMaximizable(): Promise<boolean> { return this.call('is_maximizable') }
  isMinimizable(): Promise<boolean> { return this.call('is_minimizable') }
  isClosable(): Promise<boolean> { return this.call('is_closable') }
  isEnabled(): Promise<boolean> { return this.call('is_enabled') }
  isAlwaysOnTop(): Promise<boolean> { return this.call('is_always_on_top') }
}

// The window this page runs in ("main" when the shell is absent, which is the only window there is).
export function getCurrentWindow(): ShellWindow {
  return new ShellWindow(shellInternals()?.windowLabel ?? 'main')
}
