import type { Component } from 'vue'

export interface ContextMenuItem {
  label: string
  icon?: Component
  action: () => void
  /** A dividing line; nothing else of the item is used. */
  separator?: boolean
  variant?: 'destructive'
}
