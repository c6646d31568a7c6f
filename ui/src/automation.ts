import { useUnsavedChanges } from '@/composables/useUnsavedChanges'

declare global {
  interface Window {
    __unsavedChanges?: ReturnType<typeof useUnsavedChanges>
  }
}

/**
 * Under WebDriver only: hands the end-to-end tests the unsaved-changes guard, so that they can stand in for unsaved
 * work in the editor.
 */
export function exposeForAutomation() {
  if (navigator.webdriver) window.__unsavedChanges = useUnsavedChanges()
}
