import { onBeforeUnmount, type Ref, watch } from 'vue'

/**
 * While `active` holds, calls `dismiss` on Escape and on a click whose target `isInside` does not claim. Listens only
 * while active, so a closed list or popover leaves no listener behind. Clicks are seen in the capture phase, so a
 * control that stops their propagation still dismisses.
 */
export function useDismiss(active: Ref<boolean>, isInside: (target: Node) => boolean, dismiss: () => void) {
  function onKeydown(event: KeyboardEvent) {
    if (event.key === 'Escape') dismiss()
  }

  function onClick(event: MouseEvent) {
    if (!isInside(event.target as Node)) dismiss()
  }

  function listen(on: boolean) {
    if (on) {
      document.addEventListener('keydown', onKeydown)
      document.addEventListener('click', onClick, true)
    } else {
      document.removeEventListener('keydown', onKeydown)
      document.removeEventListener('click', onClick, true)
    }
  }

  watch(active, listen, { immediate: true })
  onBeforeUnmount(() => listen(false))
}
