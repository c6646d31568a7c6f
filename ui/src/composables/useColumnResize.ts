import { onBeforeUnmount, ref, type Ref } from 'vue'

/**
 * Drag-to-resize for a column whose width lives in `width`, kept within min..max pixels. `max` is asked anew on each
 * move, since the room a column may take follows the window.
 */
export function useColumnResize(width: Ref<number>, min: number, max: () => number) {
  const isResizing = ref(false)
  let startX = 0
  let startWidth = 0

  function onMove(event: MouseEvent) {
    width.value = Math.min(max(), Math.max(min, startWidth + event.clientX - startX))
  }

  function stop() {
    isResizing.value = false
    document.removeEventListener('mousemove', onMove)
    document.removeEventListener('mouseup', stop)
    document.body.style.cursor = ''
    document.body.style.userSelect = ''
  }

  // Listens on the document so the drag goes on when the pointer leaves the thin handle.
  function start(event: MouseEvent) {
    isResizing.value = true
    event.preventDefault()
    startX = event.clientX
    // The drag starts from the width shown, which a narrow window may hold below the one wanted.
    startWidth = Math.min(width.value, max())
    document.body.style.cursor = 'col-resize'
    document.body.style.userSelect = 'none'
    document.addEventListener('mousemove', onMove)
    document.addEventListener('mouseup', stop)
  }

  onBeforeUnmount(() => {
    if (isResizing.value) stop()
  })
  return { isResizing, start }
}
