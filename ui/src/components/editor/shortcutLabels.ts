/** Key hints as the platform writes them: the Command sign on macOS, Ctrl elsewhere. */
export function shortcutLabels(platform = window.electronAPI?.platform) {
  const mac = platform === 'darwin'
  const modifier = mac ? '⌘' : 'Ctrl'
  const combo = (key: string) => (mac ? `${modifier}${key}` : `${modifier}+${key}`)
  return { save: combo('S'), bold: `Bold (${combo('B')})`, italic: `Italic (${combo('I')})` }
}
