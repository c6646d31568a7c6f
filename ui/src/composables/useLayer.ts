import { createFocusTrap, type FocusTrap } from 'focus-trap'
import { onBeforeUnmount, type Ref, ref, watch } from 'vue'

export interface LayerOptions {
  /** Whether the layer is shown; it holds the focus only while this is true and its element exists. */
  open: () => boolean
  /** The layer's own element (for a dialog the whole layer, backdrop included). */
  element: Ref<HTMLElement | null>
  /**
   * A modal layer makes everything behind it unreachable by keys and pointer until it closes; a press outside a
   * layer that is not modal dismisses it.
   */
  modal: boolean
  /** Asks the owner to close the layer; the owner decides. */
  dismiss: () => void
  /** Further elements that count as the layer's own: a press on them does not dismiss it (a popover's trigger). */
  inside?: () => (HTMLElement | null | undefined)[]
  /** Where the focus goes when the layer closes, when that is not the element focused as it opened. */
  returnFocus?: () => HTMLElement | null | undefined
}

const MARK_INITIAL_FOCUS = '[data-autofocus]'
// The first layer's stacking level: the kit's dialogs have always been drawn at z-50, above the page's own parts.
const FIRST_LAYER_Z = 50

interface Shown {
  element: HTMLElement
  modal: boolean
  z: number
  returnTo: () => HTMLElement | null
  /** Its owner has not asked it to close, even if it has not let go of the focus yet. */
  stillOpen: () => boolean
}

// The open layers, oldest first. The newest is drawn on top and holds the focus; everything behind the newest
// modal layer is inert, so keys, the pointer and assistive tools reach only that layer and those opened over it.
const stack: Shown[] = []
// Every layer whose element may still be drawn, a closed one fading out included: a new layer goes above them all.
const drawn = new Set<Shown>()
// The layers shown, and those that closed in the current task, each with where its focus goes back to, so that a
// layer opened by another one that closes at the same moment (a dialog opened by a context menu's item) returns the
// focus to the first one's opener. A closed layer stays listed until the task that closed it ends: by then its
// element, and the focus in it, may be gone already.
const recent = new Set<Shown>()
// The elements this module made inert; one that was inert already is left as it was.
const madeInert = new Set<Element>()
const modalCount = ref(0)

/** True while a modal layer is open: shortcuts and menu commands that would open another dialog do nothing then. */
export function hasModalLayer(): boolean {
  return modalCount.value > 0
}

/**
 * Resolves once no modal layer is open (at once when none is). A dialog that closes as another opens, in one go,
 * does not count as a moment without one.
 */
export function whenNoModalLayer(): Promise<void> {
  if (modalCount.value === 0) return Promise.resolve()
  return new Promise((resolve) => {
    const stop = watch(
      () => modalCount.value === 0,
      (none) => {
        if (!none) return
        stop()
        resolve()
      },
    )
  })
}

function nextZ(): number {
  let top = FIRST_LAYER_Z - 1
  for (const layer of drawn) {
    if (layer.element.isConnected) top = Math.max(top, layer.z)
    else drawn.delete(layer)
  }
  return top + 1
}

// The siblings of every element on the way from the live layers up to the body: all the rest of the page.
function behind(live: HTMLElement[]): Set<Element> {
  const kept = new Set<Element>()
  for (const element of live) {
    for (let node: Element | null = element; node && node !== document.documentElement; node = node.parentElement) {
      kept.add(node)
    }
  }
  const rest = new Set<Element>()
  for (const node of kept) {
    if (node === document.body || !node.parentElement) continue
    for (const sibling of node.parentElement.children) if (!kept.has(sibling)) rest.add(sibling)
  }
  return rest
}

function isolate() {
  let top = stack.length - 1
  while (top >= 0 && !stack[top].modal) top--
  const rest = top < 0 ? new Set<Element>() : behind(stack.slice(top).map((layer) => layer.element))
  for (const element of madeInert) {
    if (rest.has(element)) continue
    element.removeAttribute('inert')
    madeInert.delete(element)
  }
  for (const element of rest) {
    if (element.hasAttribute('inert')) continue
    element.setAttribute('inert', '')
    madeInert.add(element)
  }
}

function openerOf(node: Element | null): HTMLElement | null {
  const closing = [...recent].reverse().filter((layer) => !layer.stillOpen())
  const focusLost = !node || node === document.body
  const from = closing.find((layer) => focusLost || layer.element.contains(node))
  if (from) return from.returnTo()
  return node instanceof HTMLElement && !focusLost ? node : null
}

/**
 * Gives a layer (dialog, menu, popover, list) its place on top while it is open: it is drawn above every layer
 * opened before it (bind the answered `zIndex` on its element), the focus moves into it (the element marked
 * data-autofocus, else its first field or button, else the layer itself), Tab and Shift+Tab stay inside, Escape
 * dismisses the top layer only, and on closing the focus goes back to what opened it, in the layer below. A newer
 * layer pauses the one below until it closes.
 */
export function useLayer(options: LayerOptions) {
  let trap: FocusTrap | null = null
  let shown: Shown | null = null
  // A press outside leaves the focus where the press put it.
  let pressedOutside = false
  const zIndex = ref<number | undefined>(undefined)

  function containers(element: HTMLElement): HTMLElement[] {
    return [element, ...(options.inside?.() ?? [])].filter((node): node is HTMLElement => node instanceof HTMLElement)
  }

  function activate(element: HTMLElement) {
    const opener = openerOf(document.activeElement)
    // Asked as the layer closes: a menu opened again on another row returns to that row.
    const returnTo = () => options.returnFocus?.() ?? opener
    const layer: Shown = {
      element,
      modal: options.modal,
      z: nextZ(),
      returnTo,
      stillOpen: () => options.open() && options.element.value === element,
    }
    shown = layer
    zIndex.value = layer.z
    stack.push(layer)
    drawn.add(layer)
    recent.add(layer)
    pressedOutside = false
    trap = createFocusTrap(containers(element), {
      // Also asked when a layer above closes: the focus then stays where that layer put it back.
      initialFocus: () =>
        element.contains(document.activeElement) ? undefined : (element.querySelector<HTMLElement>(MARK_INITIAL_FOCUS) ?? undefined),
      // The layer itself, or its panel (a dialog's), when nothing inside can take the focus.
      fallbackFocus: () => (element.hasAttribute('tabindex') ? element : (element.querySelector<HTMLElement>('[tabindex="-1"]') ?? element)),
      // An opener that is gone (a row now in rename mode) is left alone: the focus is wherever the action put it.
      setReturnFocus: () => {
        const target = returnTo()
        return target?.isConnected ? target : false
      },
      escapeDeactivates: (event) => {
        // The owner closes the layer, or refuses to; the key is the layer's either way.
        event.preventDefault()
        event.stopPropagation()
        options.dismiss()
        return false
      },
      // Seen at the press (before it moves the focus) and again at the click.
      allowOutsideClick: () => {
        if (options.modal) return false
        pressedOutside = true
        options.dismiss()
        return true
      },
    })
    // First: a layer may be drawn inside what the layer below made inert, where no focus can go.
    isolate()
    trap.activate()
    if (options.modal) modalCount.value++
  }

  function deactivate() {
    if (!trap || !shown) return
    const closed = shown
    stack.splice(stack.indexOf(closed), 1)
    // Before the focus goes back: the layer below must be reachable again by then.
    isolate()
    trap.deactivate({ returnFocus: !pressedOutside })
    trap = null
    shown = null
    setTimeout(() => recent.delete(closed), 0)
    if (options.modal) modalCount.value--
  }

  watch(
    () => (options.open() ? options.element.value : null),
    (element) => {
      deactivate()
      if (element) activate(element)
    },
    { immediate: true, flush: 'post' },
  )
  onBeforeUnmount(deactivate)

  return { zIndex: zIndex as Readonly<Ref<number | undefined>> }
}
