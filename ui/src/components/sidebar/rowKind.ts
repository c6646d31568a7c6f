import type { RowIcon } from './rowIcon'

/** What sets one list's rows apart from another's: the icon, an optional count and the delete question. */
export interface RowKind<T> {
  icon: RowIcon
  // Methods, so that the kind made for groups also fits a list typed by id and name alone.
  count?(item: T): number
  deleteQuestion(item: T): string
}
