import { inject, type InjectionKey, type Ref } from 'vue'

export interface TriggerRect {
  top: number
  left: number
  width: number
  height: number
}

export interface PopoverContext {
  open: Ref<boolean>
  trigger: Ref<HTMLElement | null>
  /** Measured each time the popover opens. */
  triggerRect: Ref<TriggerRect>
  toggle(): void
  close(): void
  openPopover(): void
}

export const popoverKey: InjectionKey<PopoverContext> = Symbol('popover')

export function usePopoverContext(): PopoverContext {
  const context = inject(popoverKey)
  if (!context) throw new Error('A popover part must sit inside a Popover')
  return context
}
