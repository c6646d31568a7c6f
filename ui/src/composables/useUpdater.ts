import { markRaw, ref, shallowRef } from 'vue'
import { check, relaunch, type DownloadEvent, type Update } from '@/shell'

// One updater state for the whole page: the menu's check and the start-up check share it.
const available = ref(false)
// Held as is, never proxied: it names the native side's copy of the update.
const update = shallowRef<Update | null>(null)
const checking = ref(false)
const downloading = ref(false)
const progress = ref(0)
const upToDate = ref(false)
const error = ref<string | null>(null)
// A check the user asked for failed: its notice shows `error` until dismissed or the next check.
const checkFailed = ref(false)

let totalBytes = 0
let receivedBytes = 0

const UP_TO_DATE_MS = 4000

function messageOf(failure: unknown): string {
  return failure instanceof Error ? failure.message : String(failure)
}

async function checkForUpdates(options: { silent?: boolean } = {}): Promise<void> {
  const silent = options.silent ?? false
  if (checking.value || downloading.value) return
  checking.value = true
  error.value = null
  upToDate.value = false
  checkFailed.value = false
  try {
    const found = await check()
    if (found) {
      update.value = markRaw(found)
      available.value = true
    } else if (!silent) {
      upToDate.value = true
      setTimeout(() => {
        upToDate.value = false
      }, UP_TO_DATE_MS)
    }
  } catch (failure) {
    error.value = messageOf(failure)
    if (!silent) {
      console.error('Update check failed:', failure)
      checkFailed.value = true
    }
  } finally {
    checking.value = false
  }
}

function onDownloadEvent(event: DownloadEvent) {
  switch (event.event) {
    case 'Started':
      totalBytes = event.data.contentLength ?? 0
      break
    case 'Progress':
      receivedBytes += event.data.chunkLength
      progress.value = totalBytes === 0 ? 0 : Math.min(100, Math.round((receivedBytes / totalBytes) * 100))
      break
    case 'Finished':
      progress.value = 100
      break
  }
}

async function installUpdate(): Promise<void> {
  const found = update.value
  if (!found || downloading.value) return
  downloading.value = true
  totalBytes = 0
  receivedBytes = 0
  progress.value = 0
  error.value = null
  try {
    await found.downloadAndInstall(onDownloadEvent)
    // Does not come back: the program ends and starts again as the installed version.
    await relaunch()
  } catch (failure) {
    error.value = messageOf(failure)
    console.error('Update install failed:', failure)
    downloading.value = false
  }
}

function dismiss() {
  available.value = false
}

function dismissCheckFailure() {
  checkFailed.value = false
}

export function useUpdater() {
  return {
    available,
    update,
    checking,
    downloading,
    progress,
    upToDate,
    error,
    checkFailed,
    checkForUpdates,
    installUpdate,
    dismiss,
    dismissCheckFailure,
  }
}
