import { describe, expect, it } from 'vitest'
import * as edits from './textEdits'
import type { TextState } from '@/lib/textHistory'

/** Writes a selection into the text: [ and ] around a selection, | for a caret. */
function show({ text, selectionStart, selectionEnd }: TextState): string {
  if (selectionStart === selectionEnd) return `${text.slice(0, selectionStart)}|${text.slice(selectionStart)}`
  return `${text.slice(0, selectionStart)}[${text.slice(selectionStart, selectionEnd)}]${text.slice(selectionEnd)}`
}

/** Reads the same notation back into a text and its selection. */
function parse(marked: string): [string, number, number] {
  const caret = marked.indexOf('|')
  if (caret >= 0) return [marked.replace('|', ''), caret, caret]
  const start = marked.indexOf('[')
  const end = marked.indexOf(']') - 1
  return [marked.replace('[', '').replace(']', ''), start, end]
}

type Operation = (text: string, start: number, end: number) => TextState
const bold: Operation = (t, s, e) => edits.wrapSelection(t, s, e, '**', '**', 'bold text')
const italic: Operation = (t, s, e) => edits.wrapSelection(t, s, e, '*', '*', 'italic text')
const inlineCode: Operation = (t, s, e) => edits.wrapSelection(t, s, e, '`', '`', 'code')
const wrapDefault: Operation = (t, s, e) => edits.wrapSelection(t, s, e, '<', '>')
const heading: Operation = (t, s, e) => edits.insertAtLineStart(t, s, e, '#')
const bullet: Operation = (t, s, e) => edits.insertAtLineStart(t, s, e, '- ')
const quote: Operation = (t, s, e) => edits.insertAtLineStart(t, s, e, '> ')
const insert: Operation = (t, s, e) => edits.insertAtCursor(t, s, e, '{{ name }}')

describe('formatting operations', () => {
  it.each<[string, string, Operation, string]>([
    ['bold without a selection selects its placeholder text', 'a |b', bold, 'a **[bold text]**b'],
    ['bold wraps a selection and puts the caret after it', 'a [word] b', bold, 'a **word**| b'],
    ['italic', 'x|', italic, 'x*[italic text]*'],
    ['inline code', '[ls]', inlineCode, '`ls`|'],
    ['wrap with the default placeholder text', '|', wrapDefault, '<[text]>'],
    ['heading on a plain line goes before its first character', 'one\ntw|o', heading, 'one\n#tw|o'],
    ['heading on a heading adds a second sign without a space', '# Ti|tle', heading, '## Ti|tle'],
    ['bullet at the very start of a text that begins with a line break', '|\nline', bullet, '- |\nline'],
    ['bullet keeps the selection start and does not replace it', 'a\n[bc]\nd', bullet, 'a\n- |bc\nd'],
    ['quote on the first line', 'he[ll]o', quote, '> he|llo'],
    ['quote on a line after an empty one', 'a\n\n|', quote, 'a\n\n> |'],
    ['code block without a selection selects the word code', 'x|y', edits.insertCodeBlock, 'x```\n[code]\n```y'],
    ['code block around a selection puts the caret after it', '[let a]', edits.insertCodeBlock, '```\nlet a\n```|'],
    ['link without a selection selects url', '|', edits.insertLink, '[link text]([url])'],
    ['link around a selection selects url', 'see [docs]!', edits.insertLink, 'see [docs]([url])!'],
    ['insert replaces the selection', 'Hi [there]!', insert, 'Hi {{ name }}|!'],
  ])('%s', (_name, before, operation, expected) => {
    const [text, start, end] = parse(before)
    const result = operation(text, start, end)
    if (expected.includes('|')) expect(show(result)).toBe(expected)
    else expect(result).toEqual(expectedSelection(expected))
  })
})

/** For results whose text holds brackets itself: the last [ ] pair is the selection. */
function expectedSelection(marked: string): TextState {
  const open = marked.lastIndexOf('[')
  const close = marked.lastIndexOf(']')
  const text = marked.slice(0, open) + marked.slice(open + 1, close) + marked.slice(close + 1)
  return { text, selectionStart: open, selectionEnd: close - 1 }
}
