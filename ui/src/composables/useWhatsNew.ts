import { ref } from 'vue'
import { WHATS_NEW_ENTRIES, type WhatsNewEntry } from '@/components/updates/whatsNewEntries'
import { compareVersions } from '@/lib/compareVersions'

export const LAST_SEEN_VERSION_KEY = 'quillforge:lastSeenVersion'

const open = ref(false)
const entries = ref<WhatsNewEntry[]>([])
const currentVersion = ref('')

// Decides once per page load whether to show what changed since the version the page last ran as.
function maybeShow() {
  const current = window.electronAPI?.getVersion?.() ?? ''
  currentVersion.value = current
  if (!current) return
  const last = localStorage.getItem(LAST_SEEN_VERSION_KEY)
  // A first run has nothing to compare with, and nothing new to tell.
  if (last === null) {
    localStorage.setItem(LAST_SEEN_VERSION_KEY, current)
    return
  }
  // Running an older version keeps the newer one on record.
  if (compareVersions(current, last) <= 0) return
  const shown = WHATS_NEW_ENTRIES.filter(
    (entry) => compareVersions(entry.version, last) > 0 && compareVersions(entry.version, current) <= 0,
  )
  if (shown.length > 0) {
    entries.value = shown
    open.value = true
  }
  localStorage.setItem(LAST_SEEN_VERSION_KEY, current)
}

function close() {
  open.value = false
}

export function useWhatsNew() {
  return { open, entries, currentVersion, maybeShow, close }
}
