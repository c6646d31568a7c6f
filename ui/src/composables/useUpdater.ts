import { markRaw, ref, shallowRef } from 'vue'
import { check, relaunch, type DownloadEvent, type Update } from '@/shell'
import { whenNoModalLayer } from './useLayer'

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

// Counts the checks, so that only the newest one's answer is shown.
let checksRun = 0

// A check's answer waits while a dialog is open: a dialog opened over the user's would cover their work, and a
// notice behind a dialog is out of reach. The update dialog itself is no reason to wait: it shows a newer answer.
async function showWhenNoDialog(run: number, show: () => void) {
  if (!available.value) await whenNoModalLayer()
  if (run === checksRun) show()
}

async function checkForUpdates(options: { silent?: boolean } = {}): Promise<void> {
  const silent = options.silent ?? false
  if (checking.value || downloading.value) return
  const current = ++checksRun
  checking.value = true
  error.value = null
  upToDate.value = false
  checkFailed.value = false
  let show: () => void = () => {}
  try {
    const found = await check()
    if (found) {
      show = () => {
        update.value = markRaw(found)
        available.value = true
      }
    } else if (!silent) {
      show = () => {
        upToDate.value = true
        setTimeout(() => {
          upToDate.value = false
        }, UP_TO_DATE_MS)
      }
    }
  } catch (failure) {
    if (!silent) console.error('Update check failed:', failure)
    show = () => {
      error.value = messageOf(failure)
      if (!silent) checkFailed.value = true
    }
  } finally {
    checking.value = false
  }
  await showWhenNoDialog(current, show)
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
