import { inject, type InjectionKey, type Ref } from 'vue'

export type SelectValueType = string | number

export interface SelectContext {
  modelValue: Ref<SelectValueType | null | undefined>
  open: Ref<boolean>
  /** The list last closed because a value was chosen, not dismissed. */
  closedByChoice: Ref<boolean>
  disabled: Ref<boolean>
  /** The select's own area: a click inside it never counts as outside. */
  root: Ref<HTMLElement | null>
  toggle(): void
  close(): void
  choose(value: SelectValueType): void
}

export const selectKey: InjectionKey<SelectContext> = Symbol('select')

export function useSelectContext(): SelectContext {
  const context = inject(selectKey)
  if (!context) throw new Error('A select part must sit inside a Select')
  return context
}
