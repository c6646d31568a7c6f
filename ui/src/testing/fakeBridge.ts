import { vi } from 'vitest'
import type { ElectronAPI, PromptLibrary } from '@/bridge'

export type FakeLibrary = { [K in keyof PromptLibrary]: ReturnType<typeof vi.fn> }

const members: (keyof PromptLibrary)[] = [
  'checkAccess', 'openPrivacySettings', 'selectRootFolder', 'getRootFolder', 'setRootFolder', 'getGroups',
  'createGroup', 'deleteGroup', 'renameGroup', 'showGroupInFinder', 'getTemplates', 'getTemplate', 'createTemplate',
  'deleteTemplate', 'renameTemplate', 'showTemplateInFinder', 'saveTemplate', 'getInstances', 'getInstance',
  'createInstance', 'saveInstance', 'deleteInstance', 'checkICloudStatus', 'forceICloudSync', 'fetchTemplateFromUrl',
  'importTemplate',
]

/** Installs `window.electronAPI` whose commands all fail until a test gives them an answer. */
export function installFakeBridge(): FakeLibrary {
  const library = Object.fromEntries(
    members.map((name) => [name, vi.fn(async () => Promise.reject(`${name} is not faked`))]),
  ) as FakeLibrary
  window.electronAPI = {
    platform: 'linux',
    getVersion: () => '0.0.0',
    promptLibrary: library as unknown as PromptLibrary,
    onDeepLinkImport: vi.fn(() => () => {}),
  } satisfies ElectronAPI
  return library
}
