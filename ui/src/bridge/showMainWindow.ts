import { getCurrentWindow } from '@/shell'

/** Shows the window the page runs in; the shell shows it at set-up too, so a failure here changes nothing. */
export async function showMainWindow(): Promise<void> {
  try {
    await getCurrentWindow().show()
  } catch {
    // the set-up hook has shown the window already
  }
}
