import { getVersion, invoke } from '@/shell'
import { onDeepLinkImport } from './onDeepLinkImport'
import { promptLibrary } from './promptLibrary'

/** Reads the platform and the version once, then sets `window.electronAPI`. Never fails. */
export async function installNativeBridge(): Promise<void> {
  const [platform, version] = await Promise.all([
    invoke<string>('platform', {}).catch(() => 'darwin'),
    getVersion().catch(() => '0.0.0'),
  ])
  window.electronAPI = {
    platform,
    getVersion: () => version,
    promptLibrary,
    onDeepLinkImport,
  }
}
