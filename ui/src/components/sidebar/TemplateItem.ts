import { h, type FunctionalComponent } from 'vue'
import type { TemplateSummary } from '@/bridge'
import { rowEvents, type RowEvents } from './rowEvents'
import { fileIcon } from './rowIcon'
import SidebarRow from './SidebarRow.vue'

// A plain function of its props: a long list then mounts one component per row, the row itself.
const TemplateItem: FunctionalComponent<
  { template: TemplateSummary; isSelected: boolean; searchQuery?: string },
  RowEvents
> = (props, { emit }) =>
  h(SidebarRow, {
    name: props.template.name,
    icon: fileIcon,
    isSelected: props.isSelected,
    searchQuery: props.searchQuery,
    deleteQuestion: `Delete template "${props.template.name}"?`,
    ...rowEvents(emit),
  })
TemplateItem.props = ['template', 'isSelected', 'searchQuery']
TemplateItem.emits = ['select', 'rename', 'showInFinder', 'delete']

export default TemplateItem
