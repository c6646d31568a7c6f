import type { Directive } from 'vue'

// The markup of each node as it was parsed; kept nodes are never changed in place, so it stays true.
const markups = new WeakMap<Node, string>()

/** What decides whether a kept node may stand for a parsed one: the same markup. */
function markupOf(node: Node) {
  let markup = markups.get(node)
  if (markup === undefined) {
    markup = node instanceof Element ? node.outerHTML : `${node.nodeType}:${node.textContent}`
    markups.set(node, markup)
  }
  return markup
}

/**
 * Between the equal leading and trailing children, keeps every old child whose markup a new one repeats, in order.
 * Changing one value of a long text changes paragraphs far apart; everything between them stays.
 */
function keepEqualBetween(element: Element, current: ChildNode[], next: ChildNode[], before: ChildNode | null) {
  const waiting = new Map<string, ChildNode[]>()
  for (const node of current) {
    const key = markupOf(node)
    const list = waiting.get(key)
    if (list) list.push(node)
    else waiting.set(key, [node])
  }
  const order = new Map(current.map((node, index) => [node, index]))
  const kept = new Set<ChildNode>()
  let last = -1
  const result = next.map((node) => {
    const list = waiting.get(markupOf(node))
    while (list && list.length > 0 && order.get(list[0])! < last) list.shift()
    const old = list?.shift()
    if (old === undefined) return node
    last = order.get(old)!
    kept.add(old)
    return old
  })
  for (const node of current) if (!kept.has(node)) node.remove()
  let reference = before
  for (let index = result.length - 1; index >= 0; index--) {
    const node = result[index]
    if (!kept.has(node)) element.insertBefore(node, reference)
    reference = node
  }
}

/**
 * Gives an element the children that `innerHTML = html` would give it, but keeps the children that are already
 * equal: the leading and trailing ones, and those between that come back unchanged. Replacing a long preview whole
 * on every change made the engine build, style and lay out every node again, when a change touches a few paragraphs.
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
  const before = end > 0 ? current[current.length - end] : null
  keepEqualBetween(element, current.slice(start, current.length - end), next.slice(start, next.length - end), before)
}

/** `v-patch-html="html"`: v-html that keeps the unchanged children (see patchHtml). */
export const vPatchHtml: Directive<Element, string> = {
  mounted: (element, { value }) => patchHtml(element, value),
  updated: (element, { value, oldValue }) => {
    if (value !== oldValue) patchHtml(element, value)
  },
}

interface ShownBlocks {
  blocks: string[]
  nodes: ChildNode[][]
}

const shownBlocks = new WeakMap<Element, ShownBlocks>()

function parseBlock(html: string): DocumentFragment {
  const parsed = document.createElement('template')
  parsed.innerHTML = html
  return parsed.content
}

/**
 * Gives an element the children of its blocks' HTML joined, when each block is complete elements (as rendered
 * markdown pieces are). Only the blocks that changed are made into HTML, parsed and replaced; the others keep their
 * nodes, so a keystroke costs the parsing and layout of the block it touched.
 */
export function patchBlocks(element: Element, blocks: string[]) {
  let shown = shownBlocks.get(element)
  // The first time, everything the element holds gives way.
  if (!shown) {
    element.replaceChildren()
    shown = { blocks: [], nodes: [] }
  }
  const old = shown.blocks
  let start = 0
  while (start < blocks.length && start < old.length && blocks[start] === old[start]) start++
  let end = 0
  while (end < blocks.length - start && end < old.length - start && blocks[blocks.length - 1 - end] === old[old.length - 1 - end]) end++
  for (const nodes of shown.nodes.slice(start, old.length - end)) for (const node of nodes) node.remove()
  const before = shown.nodes.slice(old.length - end).flat()[0] ?? null
  const added = blocks.slice(start, blocks.length - end).map((block) => {
    const fragment = parseBlock(block)
    const children = [...fragment.childNodes]
    element.insertBefore(fragment, before)
    return children
  })
  shownBlocks.set(element, {
    blocks: [...blocks],
    nodes: [...shown.nodes.slice(0, start), ...added, ...shown.nodes.slice(old.length - end)],
  })
}

/** `v-patch-blocks="blocks"`: shows the blocks' HTML, replacing only the blocks that changed (see patchBlocks). */
export const vPatchBlocks: Directive<Element, string[]> = {
  mounted: (element, { value }) => patchBlocks(element, value),
  updated: (element, { value, oldValue }) => {
    if (value !== oldValue) patchBlocks(element, value)
  },
  unmounted: (element) => shownBlocks.delete(element),
}
