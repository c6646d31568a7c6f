import { invoke } from './core'

export type MessageKind = 'info' | 'warning' | 'error'
export type MessageButtons = 'Ok' | 'OkCancel' | 'YesNo'
export type MessageOptions = { title?: string; kind?: MessageKind; buttons?: MessageButtons }

// A native message window; resolves with the label of the button that closed it ("Ok", "Cancel", "Yes" or "No").
export function message(text: string, options: MessageOptions = {}): Promise<string> {
  return invoke<string>('plugin:dialog|message', { message: text, ...options })
}
