// The Undo and Redo menu items. The page may keep its own history for a field, as the web view has none for the
// keys: the focused field is offered the standard input event first, and the web view's own undo or redo runs only
// when nobody took it. The native side appends the call with "undo" or "redo".
((step) => {
  'use strict'
  const field = document.activeElement
  const inputType = step === 'redo' ? 'historyRedo' : 'historyUndo'
  const event = new InputEvent('beforeinput', { inputType, bubbles: true, cancelable: true })
  if (!field || field.dispatchEvent(event)) document.execCommand(step)
})
