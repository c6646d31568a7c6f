export { default as ContextMenu } from './ContextMenu.vue'
export type { ContextMenuItem } from './item'
