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

// The layers shown, each with where its focus goes back to, so that a layer opened by another one that closes at the
// same moment (a dialog opened by a context menu's item) returns the focus to the first one's opener. A closed layer
// stays listed until the task that closed it ends: by then its element, and the focus in it, may be gone already.
interface Shown {
  element: HTMLElement
  returnTo: () => HTMLElement | null
  /** Its owner has not asked it to close, even if it has not let go of the focus yet. */
  stillOpen: () => boolean
}
const shownLayers = new Set<Shown>()
const modalCount = ref(0)

/** True while a modal layer is open: shortcuts and menu commands that would open another dialog do nothing then. */
export function hasModalLayer(): boolean {
  return modalCount.value > 0
}

function openerOf(node: Element | null): HTMLElement | null {
  const closing = [...shownLayers].reverse().filter((layer) => !layer.stillOpen())
  const focusLost = !node || node === document.body
  const from = closing.find((layer) => focusLost || layer.element.contains(node))
  if (from) return from.returnTo()
  return node instanceof HTMLElement && !focusLost ? node : null
}

/**
 * Gives a layer (dialog, menu, popover, list) the focus while it is open: the focus moves into it (the element marked
 * data-autofocus, else its first field or button, else the layer itself), Tab and Shift+Tab stay inside, Escape
 * dismisses the top layer only, and on closing the focus goes back to what opened it. Layers stack: a newer one pauses
 * the one below until it closes.
 */
export function useLayer(options: LayerOptions) {
  let trap: FocusTrap | null = null
  let shown: Shown | null = null
  // A press outside leaves the focus where the press put it.
  let pressedOutside = false

  function containers(element: HTMLElement): HTMLElement[] {
    return [element, ...(options.inside?.() ?? [])].filter((node): node is HTMLElement => node instanceof HTMLElement)
  }

  function activate(element: HTMLElement) {
    const opener = openerOf(document.activeElement)
    // Asked as the layer closes: a menu opened again on another row returns to that row.
    const returnTo = () => options.returnFocus?.() ?? opener
    shown = { element, returnTo, stillOpen: () => options.open() && options.element.value === element }
    shownLayers.add(shown)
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
      isolateSubtrees: options.modal ? 'inert' : false,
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
    trap.activate()
    if (options.modal) modalCount.value++
  }

  function deactivate() {
    if (!trap) return
    trap.deactivate({ returnFocus: !pressedOutside })
    trap = null
    const closed = shown
    shown = null
    setTimeout(() => closed && shownLayers.delete(closed), 0)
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
}
