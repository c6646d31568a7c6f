import type { Directive } from 'vue'
import { buttonVariants } from '@/components/ui/button'
import { cn } from '@/lib/utils'
import { iconClass } from './inputIcons'
import { INPUT_TYPES } from './inputTypes'

const TYPE_BUTTON = cn(buttonVariants({ variant: 'outline', size: 'sm' }), 'h-7 gap-1 px-1 text-xs')
const CURRENT_TYPE_BUTTON = cn(buttonVariants({ variant: 'default', size: 'sm' }), 'h-7 gap-1 px-1 text-xs')

// The seven buttons are drawn once and each item takes a copy of them: built node by node, they took most of the script
// time of drawing a thousand items.
let drawing: DocumentFragment | undefined

function draw(): DocumentFragment {
  const fragment = document.createDocumentFragment()
  for (const option of INPUT_TYPES) {
    const button = document.createElement('button')
    button.className = TYPE_BUTTON
    button.dataset.type = option.type
    const icon = document.createElement('span')
    icon.className = iconClass(option.type, 'h-3 w-3')
    icon.setAttribute('aria-hidden', 'true')
    button.append(icon, ` ${option.label}`)
    fragment.append(button)
  }
  return fragment
}

// Gives `box` the buttons, once, and marks the one of `type` (none for a type of its own).
function show(box: HTMLElement, type: string) {
  if (!box.firstChild) box.append((drawing ??= draw()).cloneNode(true))
  for (const button of box.children as HTMLCollectionOf<HTMLElement>) {
    const wanted = button.dataset.type === type ? CURRENT_TYPE_BUTTON : TYPE_BUTTON
    if (button.className !== wanted) button.className = wanted
  }
}

/** `v-type-buttons="type"`: the box's buttons, put in as it is built, before its item is in the page. */
export const vTypeButtons: Directive<HTMLElement, string> = {
  created: (box, { value }) => show(box, value),
  updated: (box, { value }) => show(box, value),
}
