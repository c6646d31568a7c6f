import { ref } from 'vue'

// One guard for the whole page: the editor and the variation editor report unsaved work here.
const hasUnsavedChanges = ref(false)
const showDialog = ref(false)
/**
 * A navigation the guard holds back. One that may not happen after all (a folder picker cancelled, a command that
 * failed) answers false then: the work it would have replaced is still on screen.
 */
export type GuardedAction = () => void | boolean | Promise<void | boolean>

let pendingAction: GuardedAction | null = null
let saveCallback: (() => Promise<void>) | null = null

function setHasUnsavedChanges(value: boolean) {
  hasUnsavedChanges.value = value
}

function setSaveCallback(callback: (() => Promise<void>) | null) {
  saveCallback = callback
}

/** The owner of `callback` goes away with its work: nothing it reported may stay behind to be asked about. */
function releaseSaveCallback(callback: () => Promise<void>) {
  if (saveCallback !== callback) return
  saveCallback = null
  hasUnsavedChanges.value = false
}

/** Runs the navigation now and answers true, or holds it back behind the dialog and answers false. */
function guardNavigation(action: GuardedAction): boolean {
  if (!hasUnsavedChanges.value) {
    void action()
    return true
  }
  pendingAction = action
  showDialog.value = true
  return false
}

function runPendingAction() {
  const action = pendingAction
  pendingAction = null
  return action?.()
}

// A failing save stops here: the work stays unsaved and the navigation does not happen.
async function handleSave() {
  if (saveCallback) await saveCallback()
  hasUnsavedChanges.value = false
  const taken = runPendingAction()
  showDialog.value = false
  await taken
}

async function handleDiscard() {
  hasUnsavedChanges.value = false
  const taken = runPendingAction()
  showDialog.value = false
  // Nothing replaced the edits, so they are still the user's and still unsaved.
  if ((await taken) === false) hasUnsavedChanges.value = true
}

function handleCancel() {
  pendingAction = null
  showDialog.value = false
}

// Escape and the backdrop: the held navigation stays until the next one replaces it.
function closeDialog() {
  showDialog.value = false
}

export function useUnsavedChanges() {
  return {
    hasUnsavedChanges,
    showDialog,
    setHasUnsavedChanges,
    setSaveCallback,
    releaseSaveCallback,
    guardNavigation,
    handleSave,
    handleDiscard,
    handleCancel,
    closeDialog,
  }
}
