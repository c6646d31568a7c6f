import { beforeAll, describe, expect, it } from 'vitest'
import { installFieldHistory, recordEdit } from './fieldHistory'

beforeAll(() => installFieldHistory(document))

// Types into the field as the browser does: it announces the edit, changes the text, then reports it.
function type(field: HTMLInputElement | HTMLTextAreaElement, text: string) {
  for (const letter of text) {
    field.dispatchEvent(new InputEvent('beforeinput', { bubbles: true, cancelable: true, inputType: 'insertText', data: letter }))
    const at = field.selectionStart ?? field.value.length
    field.value = field.value.slice(0, at) + letter + field.value.slice(field.selectionEnd ?? at)
    field.setSelectionRange(at + 1, at + 1)
    field.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'insertText', data: letter }))
  }
}

function make<K extends 'textarea' | 'input'>(tag: K, type?: string) {
  const field = document.createElement(tag)
  if (type && field instanceof HTMLInputElement) field.type = type
  document.body.append(field)
  field.focus()
  return field
}

const press = (field: Element, init: KeyboardEventInit) => {
  const event = new KeyboardEvent('keydown', { bubbles: true, cancelable: true, ...init })
  field.dispatchEvent(event)
  return event.defaultPrevented
}

describe('field history', () => {
  it.each([
    ['Control+Z undoes', { key: 'z', ctrlKey: true }, 'one', true],
    ['Command+Z undoes', { key: 'z', metaKey: true }, 'one', true],
    ['Control+Shift+Z redoes', { key: 'Z', ctrlKey: true, shiftKey: true }, 'one two', true],
    ['Control+Y redoes', { key: 'y', ctrlKey: true }, 'one two', true],
    ['Control+Alt+Z is left alone', { key: 'z', ctrlKey: true, altKey: true }, '', false],
    ['Z alone is typing', { key: 'z' }, '', false],
  ])('%s', (_, keys, expected, taken) => {
    const field = make('textarea')
    type(field, 'one')
    recordEdit(field, { text: 'one', selectionStart: 3, selectionEnd: 3 }, { text: 'one two', selectionStart: 7, selectionEnd: 7 })
    field.value = 'one two'
    let heard = ''
    field.addEventListener('input', () => (heard = field.value))
    // Redo needs an undone step first.
    if (expected === 'one two') press(field, { key: 'z', ctrlKey: true })
    const prevented = press(field, keys)
    expect([prevented, taken ? heard : '']).toEqual([taken, expected])
  })

  it('undoes a page edit in one step with its selection, and answers the menu\'s history events', () => {
    const field = make('input', 'search')
    type(field, 'word')
    field.setSelectionRange(0, 4)
    recordEdit(field, { text: 'word', selectionStart: 0, selectionEnd: 4 }, { text: '**word**', selectionStart: 8, selectionEnd: 8 })
    field.value = '**word**'
    const undo = new InputEvent('beforeinput', { bubbles: true, cancelable: true, inputType: 'historyUndo' })
    expect(field.dispatchEvent(undo)).toBe(false)
    expect([field.value, field.selectionStart, field.selectionEnd]).toEqual(['word', 0, 4])
    field.dispatchEvent(new InputEvent('beforeinput', { bubbles: true, cancelable: true, inputType: 'historyRedo' }))
    expect(field.value).toBe('**word**')
  })

  it('leaves the keys to an input method while it composes', () => {
    const field = make('textarea')
    type(field, 'ni ')
    field.dispatchEvent(new Event('compositionstart', { bubbles: true }))
    // The composed text replaces itself as the input method goes on; the field shows it all along.
    for (const composed of ['h', 'ha', 'hao']) {
      const start = 3
      field.dispatchEvent(new InputEvent('beforeinput', { bubbles: true, cancelable: true, inputType: 'insertCompositionText', data: composed }))
      field.value = `ni ${composed}`
      field.setSelectionRange(start + composed.length, start + composed.length)
      field.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'insertCompositionText', data: composed, isComposing: true }))
    }
    const taken = [
      { key: 'z', ctrlKey: true },
      { key: 'Z', ctrlKey: true, shiftKey: true },
      { key: 'y', ctrlKey: true },
    ].map((keys) => press(field, { ...keys, isComposing: true }))
    expect([taken, field.value]).toEqual([[false, false, false], 'ni hao'])
    field.dispatchEvent(new Event('compositionend', { bubbles: true }))
    // Once the text is in, the keys are the history's again.
    expect(press(field, { key: 'z', ctrlKey: true })).toBe(true)
    expect(field.value).toBe('')
  })

  it('keeps a history per field and none for fields without text', () => {
    const first = make('input', 'text')
    const second = make('textarea')
    const box = make('input', 'checkbox')
    type(first, 'a')
    type(second, 'b')
    press(first, { key: 'z', ctrlKey: true })
    expect([first.value, second.value]).toEqual(['', 'b'])
    expect(press(box, { key: 'z', ctrlKey: true })).toBe(false)
  })
})
