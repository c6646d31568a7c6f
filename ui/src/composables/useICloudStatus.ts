import { ref } from 'vue'

export const ICLOUD_POLL_INTERVAL_MS = 5000

// One status for the whole page, polled for as long as the page lives.
const inICloud = ref(false)
const syncing = ref(false)
const pendingItems = ref(0)
const isForcing = ref(false)
let pollTimer: ReturnType<typeof setInterval> | null = null

// Without a folder the back end looks at the library root. A failed query keeps the last known state.
async function refresh(): Promise<void> {
  const library = window.electronAPI?.promptLibrary
  if (!library?.checkICloudStatus) return
  try {
    const status = await library.checkICloudStatus()
    inICloud.value = status.inIcloud
    syncing.value = status.syncing
    pendingItems.value = status.pendingItems
  } catch {
    // Polled again in a few seconds.
  }
}

// A failed download is left to the caller; the refresh runs only after the download has been asked for.
async function forceSync(): Promise<void> {
  const library = window.electronAPI?.promptLibrary
  if (!library?.forceICloudSync || isForcing.value) return
  isForcing.value = true
  try {
    await library.forceICloudSync()
    await refresh()
  } finally {
    isForcing.value = false
  }
}

export function useICloudStatus() {
  if (pollTimer === null) {
    void refresh()
    pollTimer = setInterval(() => void refresh(), ICLOUD_POLL_INTERVAL_MS)
  }
  return { inICloud, syncing, pendingItems, isForcing, refresh, forceSync }
}
