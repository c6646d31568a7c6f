import { onMounted, onUnmounted, ref } from 'vue'

// One import state for the whole page; the subscription lives while at least one user is mounted.
const importDialogOpen = ref(false)
const importUrl = ref('')
let unsubscribe: (() => void) | null = null
let users = 0

function closeImportDialog() {
  importDialogOpen.value = false
  importUrl.value = ''
}

export function useDeepLinkImport() {
  onMounted(() => {
    users += 1
    const api = window.electronAPI
    if (users === 1 && api?.onDeepLinkImport) {
      unsubscribe = api.onDeepLinkImport((url) => {
        importUrl.value = url
        importDialogOpen.value = true
      })
    }
  })
  onUnmounted(() => {
    users -= 1
    if (users === 0 && unsubscribe) {
      unsubscribe()
      unsubscribe = null
    }
  })
  return { importDialogOpen, importUrl, closeImportDialog }
}
