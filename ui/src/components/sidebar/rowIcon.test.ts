import { mount } from '@vue/test-utils'
import { FileText, Folder, type LucideIcon } from 'lucide-vue-next'
import { describe, expect, it } from 'vitest'
import { h, type Component } from 'vue'
import GroupItem from './GroupItem'
import TemplateItem from './TemplateItem'

const iconClass = 'h-4 w-4 shrink-0 text-muted-foreground'
const rows: [string, Component, Record<string, unknown>, LucideIcon][] = [
  ['group', GroupItem, { group: { id: 'g', name: 'G', templates: [] }, isSelected: false }, Folder],
  ['template', TemplateItem, { template: { id: 't', name: 'T' }, isSelected: true }, FileText],
]

describe('the rows drawing their icons as plain elements', () => {
  it.each(rows)('draws the %s icon exactly as the icon component does', (_, item, props, icon) => {
    const drawn = mount(() => h(icon, { class: iconClass })).html()
    expect(mount(item, { props }).get('svg').html()).toBe(drawn)
  })
})
