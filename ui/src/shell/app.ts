import { invoke } from './core'

// The application's configured version.
export const getVersion = (): Promise<string> => invoke<string>('plugin:app|version')
