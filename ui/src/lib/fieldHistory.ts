import { type EditKind, TextHistory, type TextState } from './textHistory'

type Field = HTMLInputElement | HTMLTextAreaElement

// The input types that have a text selection to put back.
const TEXT_INPUTS = new Set(['text', 'search', 'url', 'tel', 'password'])

const histories = new WeakMap<Field, TextHistory>()
// The state before an edit the browser is about to make, taken when it announces the edit. Reading the value then
// costs nothing: the field hands out the string it keeps until the edit, the one the history last saw.
const pending = new WeakMap<Field, { before: TextState; kind: EditKind }>()

function asField(target: EventTarget | null): Field | null {
  if (target instanceof HTMLTextAreaElement) return target
  if (target instanceof HTMLInputElement && TEXT_INPUTS.has(target.type)) return target
  return null
}

function historyOf(field: Field) {
  let history = histories.get(field)
  if (!history) histories.set(field, (history = new TextHistory(field.value)))
  return history
}

function stateOf(field: Field): TextState {
  return { text: field.value, selectionStart: field.selectionStart ?? 0, selectionEnd: field.selectionEnd ?? 0 }
}

const TYPING = new Set(['insertText', 'insertCompositionText', 'insertLineBreak', 'insertParagraph'])

function kindOf(inputType: string): EditKind {
  if (TYPING.has(inputType)) return 'typing'
  if (inputType.startsWith('delete') && inputType !== 'deleteByCut' && inputType !== 'deleteByDrag') return 'deleting'
  return 'other'
}

/** An edit the page made itself (a toolbar format, an inserted placeholder): one undo step of its own. */
export function recordEdit(field: Field, before: TextState, after: TextState) {
  historyOf(field).record(before, after, 'other')
}

function step(field: Field, direction: 'undo' | 'redo') {
  const history = historyOf(field)
  history.follow(field.value)
  const state = direction === 'undo' ? history.undo() : history.redo()
  if (!state) return
  // Only the changed part is handed over: the field's text is never built again here.
  const { start, removed, inserted } = state.change
  field.setRangeText(inserted, start, start + removed.length)
  field.setSelectionRange(state.selectionStart, state.selectionEnd)
  // The page's own listeners (v-model, the editor's text) hear it as they hear typing.
  field.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: direction === 'undo' ? 'historyUndo' : 'historyRedo' }))
}

function onBeforeInput(event: InputEvent) {
  const field = asField(event.target)
  if (!field) return
  if (event.inputType === 'historyUndo' || event.inputType === 'historyRedo') {
    event.preventDefault()
    step(field, event.inputType === 'historyUndo' ? 'undo' : 'redo')
    return
  }
  pending.set(field, { before: stateOf(field), kind: kindOf(event.inputType) })
}

function onInput(event: Event) {
  const field = asField(event.target)
  const edit = field && pending.get(field)
  if (!field || !edit) return
  pending.delete(field)
  historyOf(field).record(edit.before, stateOf(field), edit.kind)
}

// The web view has no keys of its own for undo and redo. While an input method composes text the keys are its own.
function onKeydown(event: KeyboardEvent) {
  const field = asField(event.target)
  if (!field || !(event.ctrlKey || event.metaKey) || event.altKey || event.isComposing) return
  const key = event.key.toLowerCase()
  const direction = key === 'z' ? (event.shiftKey ? 'redo' : 'undo') : key === 'y' && !event.shiftKey ? 'redo' : null
  if (!direction) return
  event.preventDefault()
  step(field, direction)
}

/**
 * Gives every text field of the document its own undo history: Control (or Command) with Z undoes, with Shift and
 * Z or with Y redoes, and the menu's Undo and Redo (historyUndo and historyRedo input events) do the same.
 */
export function installFieldHistory(root: Document) {
  root.addEventListener('beforeinput', onBeforeInput, true)
  root.addEventListener('input', onInput, true)
  root.addEventListener('keydown', onKeydown, true)
}
