import type { TemplateSummary } from '@/bridge'
import { fileIcon } from './rowIcon'
import type { RowKind } from './rowKind'

/** A template's row: the file icon and no count. */
export const templateRowKind: RowKind<TemplateSummary> = {
  icon: fileIcon,
  deleteQuestion: (template) => `Delete template "${template.name}"?`,
}
