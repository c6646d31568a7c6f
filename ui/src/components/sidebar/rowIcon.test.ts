import { mount } from '@vue/test-utils'
import { FileText, Folder, type LucideIcon } from 'lucide-vue-next'
import { describe, expect, it } from 'vitest'
import { type FunctionalComponent, h, type VNode } from 'vue'
import { groupRowKind } from './groupRowKind'
import SidebarList from './SidebarList.vue'
import type { RowKind } from './rowKind'
import { templateRowKind } from './templateRowKind'

const iconClass = 'h-4 w-4 shrink-0 text-muted-foreground'
const rows: [string, RowKind<{ id: string; name: string; templates: never[] }>, LucideIcon][] = [
  ['group', groupRowKind, Folder],
  ['template', templateRowKind, FileText],
]

describe('the rows drawing their icons as plain elements', () => {
  it.each(rows)('find the %s icon built as rowIcon.ts expects', (_, __, icon) => {
    const changed = 'lucide-vue-next changed how its icons are built, which rowIcon.ts calls directly: check that file'
    const context = { slots: {}, attrs: {}, emit: () => {} }
    const wrapper = icon({ class: iconClass }, context) as VNode
    expect(typeof wrapper?.type, changed).toBe('function')
    const svg = (wrapper.type as FunctionalComponent)(wrapper.props!, context) as VNode
    expect(svg?.type, changed).toBe('svg')
    expect(Array.isArray(svg.children) && (svg.children as VNode[]).every((child) => child.type === 'path'), changed).toBe(true)
  })

  it.each(rows)('draws the %s icon exactly as the icon component does', (_, kind, icon) => {
    const drawn = mount(() => h(icon, { class: iconClass })).html()
    const props = { items: [{ id: 'a', name: 'A', templates: [] }], kind, selectedId: null, searchQuery: '', emptyText: '' }
    expect(mount(SidebarList, { props }).get('svg').html()).toBe(drawn)
  })
})
