import type { Directive } from 'vue'

/**
 * Gives an element the children that `innerHTML = html` would give it, but keeps the leading and trailing children
 * that are already equal. Replacing a long preview whole on every keystroke made the engine build, style and lay out
 * every node again, when typing changes one paragraph.
 */
export function patchHtml(element: Element, html: string) {
  const parsed = document.createElement('template')
  parsed.innerHTML = html
  const next = [...parsed.content.childNodes]
  const current = [...element.childNodes]
  let start = 0
  while (start < next.length && start < current.length && current[start].isEqualNode(next[start])) start++
  let end = 0
  while (
    end < next.length - start &&
    end < current.length - start &&
    current[current.length - 1 - end].isEqualNode(next[next.length - 1 - end])
  )
    end++
  for (const node of [...next.slice(0, start), ...next.slice(next.length - end)]) node.remove()
  for (const node of current.slice(start, current.length - end)) node.remove()
  element.insertBefore(parsed.content, end > 0 ? current[current.length - end] : null)
}

/** `v-patch-html="html"`: v-html that keeps the unchanged children (see patchHtml). */
export const vPatchHtml: Directive<Element, string> = {
  mounted: (element, { value }) => patchHtml(element, value),
  updated: (element, { value, oldValue }) => {
    if (value !== oldValue) patchHtml(element, value)
  },
}
