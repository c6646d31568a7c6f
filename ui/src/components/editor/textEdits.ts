import type { TextState } from '@/lib/textHistory'

// Each edit answers the new text with the selection to set once it is shown.

function replaceSelection(text: string, start: number, end: number, insert: string) {
  return text.slice(0, start) + insert + text.slice(end)
}

export function insertAtCursor(text: string, start: number, end: number, insert: string): TextState {
  const caret = start + insert.length
  return { text: replaceSelection(text, start, end, insert), selectionStart: caret, selectionEnd: caret }
}

/** With a selection the caret goes after the result; without one the placeholder text is selected to type over. */
export function wrapSelection(
  text: string,
  start: number,
  end: number,
  before: string,
  after: string,
  placeholder = 'text',
): TextState {
  const selected = text.slice(start, end)
  const inner = selected || placeholder
  const result = replaceSelection(text, start, end, before + inner + after)
  if (selected) {
    const caret = start + before.length + inner.length + after.length
    return { text: result, selectionStart: caret, selectionEnd: caret }
  }
  return { text: result, selectionStart: start + before.length, selectionEnd: start + before.length + inner.length }
}

export function insertAtLineStart(text: string, start: number, _end: number, prefix: string): TextState {
  // lastIndexOf with a negative start would still look at position 0, so the first line is its own case.
  const lineStart = start === 0 ? 0 : text.lastIndexOf('\n', start - 1) + 1
  const caret = start + prefix.length
  return { text: replaceSelection(text, lineStart, lineStart, prefix), selectionStart: caret, selectionEnd: caret }
}

export function insertCodeBlock(text: string, start: number, end: number): TextState {
  const selected = text.slice(start, end)
  const fence = '```\n'
  const block = `${fence}${selected || 'code'}\n\`\`\``
  const result = replaceSelection(text, start, end, block)
  if (selected) return { text: result, selectionStart: start + block.length, selectionEnd: start + block.length }
  return { text: result, selectionStart: start + fence.length, selectionEnd: start + fence.length + 'code'.length }
}

export function insertLink(text: string, start: number, end: number): TextState {
  const label = text.slice(start, end) || 'link text'
  const urlStart = start + label.length + '[]('.length
  return {
    text: replaceSelection(text, start, end, `[${label}](url)`),
    selectionStart: urlStart,
    selectionEnd: urlStart + 'url'.length,
  }
}
