import { h, type FunctionalComponent } from 'vue'
import type { Group } from '@/bridge'
import { rowEvents, type RowEvents } from './rowEvents'
import { folderIcon } from './rowIcon'
import SidebarRow from './SidebarRow.vue'

// A plain function of its props: a long list then mounts one component per row, the row itself.
const GroupItem: FunctionalComponent<{ group: Group; isSelected: boolean; searchQuery?: string }, RowEvents> = (
  props,
  { emit },
) =>
  h(SidebarRow, {
    name: props.group.name,
    icon: folderIcon,
    isSelected: props.isSelected,
    searchQuery: props.searchQuery,
    count: props.group.templates.length,
    deleteQuestion: `Delete group "${props.group.name}" and all its templates?`,
    ...rowEvents(emit),
  })
GroupItem.props = ['group', 'isSelected', 'searchQuery']
GroupItem.emits = ['select', 'rename', 'showInFinder', 'delete']

export default GroupItem
