import { invoke } from './core'

// Ends the program and starts it again from its executable (which an installed update may have replaced).
export const relaunch = (): Promise<void> => invoke<void>('plugin:process|restart')
export const exit = (code = 0): Promise<void> => invoke<void>('plugin:process|exit', { code })
