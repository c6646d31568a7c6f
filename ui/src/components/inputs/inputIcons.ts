import { Plus, Trash2 } from 'lucide-vue-next'
import { type Component, h, render } from 'vue'
import { INPUT_TYPES } from './inputTypes'

// Each icon of the items is drawn once, as an image in a style rule of its own, and an item shows it through a mask
// in its text colour: an SVG of its own in each of a thousand items made the panel several times slower to draw.
const DRAWINGS: Record<string, Component> = {
  plus: Plus,
  trash: Trash2,
  ...Object.fromEntries(INPUT_TYPES.map((option) => [option.type, option.icon])),
}

/** The classes of the icon `name` ("plus", "trash" or a type) at `size`. */
export const iconClass = (name: string, size: string) => `input-icon input-icon-${name} ${size}`

let added = false

/** Adds the icons' style rules to the page, once. */
export function addIconStyles() {
  if (added) return
  added = true
  const box = document.createElement('div')
  const rules = ['.input-icon{display:inline-block;flex-shrink:0;background-color:currentColor;mask:center/contain no-repeat}']
  for (const [name, drawing] of Object.entries(DRAWINGS)) {
    render(h(drawing), box)
    rules.push(`.input-icon-${name}{mask-image:url("data:image/svg+xml,${encodeURIComponent(box.innerHTML)}")}`)
  }
  render(null, box)
  const style = document.createElement('style')
  style.textContent = rules.join('\n')
  document.head.append(style)
}
