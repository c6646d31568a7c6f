import type { Group } from '@/bridge'
import { folderIcon } from './rowIcon'
import type { RowKind } from './rowKind'

/** A group's row: the folder icon, the count of all its templates, and a question that names what goes with it. */
export const groupRowKind: RowKind<Group> = {
  icon: folderIcon,
  count: (group) => group.templates.length,
  deleteQuestion: (group) => `Delete group "${group.name}" and all its templates?`,
}
