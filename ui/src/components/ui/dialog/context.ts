import { inject, type InjectionKey, type Ref } from 'vue'

export interface DialogContext {
  /** The id the dialog's title takes; the dialog is labelled by it. */
  titleId: string
  /** The id the dialog's description takes; the dialog is described by it while one is shown. */
  descriptionId: string
  /** How many description parts are shown (a dialog whose texts change by phase may show one only sometimes). */
  descriptions: Ref<number>
}

export const dialogKey: InjectionKey<DialogContext> = Symbol('dialog')

/** The dialog a part sits in; none for a part used on its own. */
export function useDialogContext(): DialogContext | null {
  return inject(dialogKey, null)
}
