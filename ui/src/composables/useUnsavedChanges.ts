import { ref } from 'vue'

// One guard for the whole page: the editor and the variation editor report unsaved work here.
const hasUnsavedChanges = ref(false)
const showDialog = ref(false)
let pendingAction: (() => void) | null = null
let saveCallback: (() => Promise<void>) | null = null

function setHasUnsavedChanges(value: boolean) {
  hasUnsavedChanges.value = value
}

function setSaveCallback(callback: (() => Promise<void>) | null) {
  saveCallback = callback
}

/** Runs the navigation now and answers true, or holds it back behind the dialog and answers false. */
function guardNavigation(action: () => void): boolean {
  if (!hasUnsavedChanges.value) {
    action()
    return true
  }
  pendingAction = action
  showDialog.value = true
  return false
}

function runPendingAction() {
  const action = pendingAction
  pendingAction = null
  action?.()
}

// A failing save stops here: the work stays unsaved and the navigation does not happen.
async function handleSave() {
  if (saveCallback) await saveCallback()
  hasUnsavedChanges.value = false
  runPendingAction()
  showDialog.value = false
}

function handleDiscard() {
  hasUnsavedChanges.value = false
  runPendingAction()
  showDialog.value = false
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
    guardNavigation,
    handleSave,
    handleDiscard,
    handleCancel,
    closeDialog,
  }
}
