import { computed, nextTick, type Ref, ref, watch } from 'vue'

/** A box in window coordinates, as getBoundingClientRect answers it. */
export interface Box {
  top: number
  left: number
  width: number
  height: number
}

/** Where a list or popover goes: `top` or `bottom` (from the window's bottom edge) is set, never both. */
export interface Placement {
  top?: number
  bottom?: number
  left: number
  /** The room on the chosen side: taller content scrolls inside. */
  maxHeight: number
}

// Kept between a list and the window's edges.
const EDGE = 8

/**
 * Places content of `size` opened from `anchor`, `gap` px away from it: below it when it fits there, else on the side
 * with more room, anchored to the trigger's edge on that side, and never beyond the window's edges.
 */
export function placeAnchored(
  anchor: Box,
  size: { width: number; height: number },
  viewport: { width: number; height: number },
  gap: number,
): Placement {
  const left = Math.max(EDGE, Math.min(anchor.left, viewport.width - EDGE - size.width))
  const roomBelow = Math.max(0, viewport.height - (anchor.top + anchor.height) - gap - EDGE)
  const roomAbove = Math.max(0, anchor.top - gap - EDGE)
  if (size.height <= roomBelow || roomBelow >= roomAbove) {
    return { top: anchor.top + anchor.height + gap, left, maxHeight: roomBelow }
  }
  return { bottom: viewport.height - anchor.top + gap, left, maxHeight: roomAbove }
}

export interface AnchoredOptions {
  open: () => boolean
  /** The element the content is opened from. */
  anchor: () => HTMLElement | null
  content: Ref<HTMLElement | null>
  gap: number
  /** The content's own height limit, if any; the room beside the anchor limits it further. */
  maxHeight?: number
  /** Gives the content the anchor's width (a select's list), else it keeps its own. */
  matchWidth?: boolean
}

/**
 * Positions content drawn at the end of the body (so no box around its trigger clips it) beside its anchor, while
 * it is open: placed once drawn, when its size is known, and again when the window or a box around the anchor
 * changes size or scrolls.
 */
export function useAnchoredPlacement(options: AnchoredOptions) {
  const placement = ref<Placement & { width?: number }>({ top: 0, left: 0, maxHeight: 0 })

  async function place() {
    const anchor = options.anchor()?.getBoundingClientRect()
    if (!anchor) return
    const width = options.matchWidth ? anchor.width : undefined
    const limit = options.maxHeight ?? Number.POSITIVE_INFINITY
    const viewport = { width: window.innerWidth, height: window.innerHeight }
    // Drawn below first, as tall as its own limit lets it be, to measure it.
    placement.value = { ...placeAnchored(anchor, { width: 0, height: 0 }, viewport, options.gap), maxHeight: limit, width }
    await nextTick()
    const content = options.content.value
    if (!content) return
    const chosen = placeAnchored(anchor, content.getBoundingClientRect(), viewport, options.gap)
    placement.value = { ...chosen, maxHeight: Math.min(chosen.maxHeight, limit), width }
  }

  const replace = () => void place()
  watch(
    options.open,
    (open, _was, onCleanup) => {
      if (!open) return
      void place()
      window.addEventListener('resize', replace)
      // Captured: a scroll of any box around the anchor moves it, but not one inside the content itself.
      const onScroll = (event: Event) => {
        if (!(event.target instanceof Node && options.content.value?.contains(event.target))) replace()
      }
      document.addEventListener('scroll', onScroll, true)
      onCleanup(() => {
        window.removeEventListener('resize', replace)
        document.removeEventListener('scroll', onScroll, true)
      })
    },
    { immediate: true },
  )

  const style = computed(() => {
    const { top, bottom, left, maxHeight, width } = placement.value
    return {
      position: 'fixed' as const,
      top: top === undefined ? undefined : `${top}px`,
      bottom: bottom === undefined ? undefined : `${bottom}px`,
      left: `${left}px`,
      maxHeight: Number.isFinite(maxHeight) ? `${maxHeight}px` : undefined,
      width: width === undefined ? undefined : `${width}px`,
    }
  })
  return { style }
}
