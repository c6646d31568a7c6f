import { invoke } from './core'
import { NO_SHELL, shellInternals } from './internals'

// What the native updater sends while it downloads a package.
export type DownloadEvent =
  | { event: 'Started'; data: { contentLength: number | null } }
  | { event: 'Progress'; data: { chunkLength: number } }
  | { event: 'Finished' }

interface UpdateMetadata {
  handle: number
  currentVersion: string
  version: string
  date: string | null
  body: string | null
  rawJson: Record<string, unknown>
}

let nextChannel = 1

// An update the feed offers; `handle` names the native side's copy, which the install refers to.
export class Update {
  readonly handle: number
  readonly currentVersion: string
  readonly version: string
  readonly date: string | null
  readonly body: string | null
  readonly rawJson: Record<string, unknown>

  constructor(metadata: UpdateMetadata) {
    this.handle = metadata.handle
    this.currentVersion = metadata.currentVersion
    this.version = metadata.version
    this.date = metadata.date
    this.body = metadata.body
    this.rawJson = metadata.rawJson
  }

  // Resolves once the package is verified and installed; the program then needs a restart to run it.
  async downloadAndInstall(onEvent: (event: DownloadEvent) => void = () => {}): Promise<void> {
    const shell = shellInternals()
    if (!shell) throw NO_SHELL
    // The progress channel is an event name of this call alone; the native side sends to it in order.
    const channel = nextChannel++
    const listener = shell.addListener(`__channel:${channel}`, (e) => onEvent(e.payload as DownloadEvent))
    try {
      await invoke<null>('plugin:updater|download_and_install', { handle: this.handle, onEvent: channel })
    } finally {
      shell.removeListener(listener)
    }
  }
}

// Asks the configured feed; null when no newer version is offered.
export async function check(): Promise<Update | null> {
  const metadata = await invoke<UpdateMetadata | null>('plugin:updater|check')
  return metadata ? new Update(metadata) : null
}
