import { inject, type InjectionKey, type Ref } from 'vue'

export interface PopoverContext {
  open: Ref<boolean>
  /** The trigger's element: the popover is placed beside it, and a press on it is no press outside. */
  trigger: Ref<HTMLElement | null>
  toggle(): void
  close(): void
}

export const popoverKey: InjectionKey<PopoverContext> = Symbol('popover')

export function usePopoverContext(): PopoverContext {
  const context = inject(popoverKey)
  if (!context) throw new Error('A popover part must sit inside a Popover')
  return context
}
