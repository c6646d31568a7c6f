import { FileText, Folder, type LucideIcon } from 'lucide-vue-next'
import type { FunctionalComponent, VNode } from 'vue'

/** A row's icon as the icon component would draw it: its root's attributes and its paths. */
export interface RowIcon {
  attributes: Record<string, unknown>
  paths: string[]
}

const context = { slots: {}, attrs: {}, emit: () => {} }

/**
 * Reads the markup `icon` draws with `className`, once. A long list then draws its icons as plain elements: two icon
 * component instances per row were a large part of the list's first render.
 *
 * It calls the icon's function components directly, as lucide-vue-next 1.0.0 builds them (the version is pinned in
 * package.json and rowIcon.test.ts checks that the markup still matches). It can go once mounting two components per
 * row no longer weighs on the first render of a long list.
 */
function rowIcon(icon: LucideIcon, className: string): RowIcon {
  // The icon is a function component handing its drawing to a shared one; both are plain functions of their props.
  const wrapper = icon({ class: className }, context) as VNode
  const svg = (wrapper.type as FunctionalComponent)(wrapper.props!, context) as VNode
  return {
    // Mounted as a component, the icon's class also falls through onto its root once more: kept, for the same markup.
    attributes: { ...svg.props, class: `${svg.props!.class} ${className}` },
    paths: (svg.children as VNode[]).map((child) => child.props!.d as string),
  }
}

const rowIconClass = 'h-4 w-4 shrink-0 text-muted-foreground'
export const folderIcon = rowIcon(Folder, rowIconClass)
export const fileIcon = rowIcon(FileText, rowIconClass)
