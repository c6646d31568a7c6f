/** The row menu's item that opens the row's folder, named after the platform's file manager. */
export function showInFileManagerLabel(platform = window.electronAPI?.platform) {
  return platform === 'darwin' ? 'Show in Finder' : 'Show in File Manager'
}
