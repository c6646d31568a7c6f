/** A field's text with its selection. */
export interface TextState {
  text: string
  selectionStart: number
  selectionEnd: number
}

/** Typing and deleting run on while they go on at the caret; any other edit is a step of its own. */
export type EditKind = 'typing' | 'deleting' | 'other'

interface Step {
  before: TextState
  after: TextState
}

// Templates are short texts; the limit only keeps a long session's memory bounded.
const STEP_LIMIT = 500

/**
 * One field's undo and redo steps. Each step holds the whole text and selection on both sides, so undo puts back
 * the selection too. The history forgets everything when the field's text changes behind its back (a load, a value
 * set by the page): undo never reaches across a text it did not see.
 */
export class TextHistory {
  #undo: Step[] = []
  #redo: Step[] = []
  #run: EditKind | null = null
  #seen: string

  constructor(text: string) {
    this.#seen = text
  }

  /** Starts afresh from `text` when the field no longer holds what the history last left in it. */
  follow(text: string) {
    if (text === this.#seen) return
    this.#undo = []
    this.#redo = []
    this.#run = null
    this.#seen = text
  }

  record(before: TextState, after: TextState, kind: EditKind) {
    this.follow(before.text)
    if (before.text === after.text) return
    const last = this.#undo.at(-1)
    if (last && kind === this.#run && runsOn(last.after, before)) {
      last.after = after
    } else {
      this.#undo.push({ before, after })
      if (this.#undo.length > STEP_LIMIT) this.#undo.shift()
    }
    // A line break closes a typing run, so that undo takes back one line's typing at a time.
    const inserted = after.text.slice(before.selectionStart, after.selectionEnd)
    this.#run = kind === 'other' || (kind === 'typing' && inserted.includes('\n')) ? null : kind
    this.#redo = []
    this.#seen = after.text
  }

  /** The state before the last step, or undefined when there is nothing to undo. */
  undo(): TextState | undefined {
    const step = this.#undo.pop()
    if (!step) return undefined
    this.#redo.push(step)
    return this.#arrive(step.before)
  }

  /** The state after the last undone step, or undefined when there is nothing to redo. */
  redo(): TextState | undefined {
    const step = this.#redo.pop()
    if (!step) return undefined
    this.#undo.push(step)
    return this.#arrive(step.after)
  }

  #arrive(state: TextState) {
    this.#run = null
    this.#seen = state.text
    return state
  }
}

// An edit runs on from the last one when it starts, with nothing selected, at the caret the last one left.
function runsOn(previous: TextState, next: TextState) {
  return next.selectionStart === next.selectionEnd && next.selectionStart === previous.selectionEnd
}
