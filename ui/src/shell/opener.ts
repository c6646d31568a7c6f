import { invoke } from './core'

// Hands an http, https, mailto or tel address to the system's default program.
export const openUrl = (url: string): Promise<void> => invoke<void>('plugin:opener|open_url', { url })
