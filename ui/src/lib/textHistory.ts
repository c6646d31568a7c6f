import { applyChange, type Change, changeBetween, composeChanges, invertChange } from './textChange'

/** A field's text with its selection. */
export interface TextState {
  text: string
  selectionStart: number
  selectionEnd: number
}

/** What undo or redo leaves: the text and selection, and the change that made that text from the one before. */
export interface Restored extends TextState {
  change: Change
}

/** Typing and deleting run on while they go on at the caret; any other edit is a step of its own. */
export type EditKind = 'typing' | 'deleting' | 'other'

interface Selection {
  start: number
  end: number
}

// A step keeps only what it changed, so a long text costs the history nothing per step.
interface Step {
  change: Change
  before: Selection
  after: Selection
}

// The limit keeps a long session's memory bounded, whatever the size of the text.
const STEP_LIMIT = 500

const selectionOf = (state: TextState): Selection => ({ start: state.selectionStart, end: state.selectionEnd })

/**
 * One field's undo and redo steps. Each step holds the replaced text and the selection on both sides, so undo puts
 * back the selection too. The history forgets everything when the field's text changes behind its back (a load, a
 * value set by the page): undo never reaches across a text it did not see.
 */
export class TextHistory {
  #undo: Step[] = []
  #redo: Step[] = []
  #run: EditKind | null = null
  // The text the history last left the field with: the field's own string, not a copy.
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
    // The browser replaces the selection and leaves the caret after what it put there, or where it deleted to.
    const start = Math.min(before.selectionStart, after.selectionEnd)
    const guess = { start, end: Math.max(before.selectionEnd, start + before.text.length - after.text.length) }
    const change = changeBetween(before.text, after.text, guess)
    this.#seen = after.text
    if (change.removed === change.inserted) return
    const step = { change, before: selectionOf(before), after: selectionOf(after) }
    const last = this.#undo.at(-1)
    if (last && kind === this.#run && runsOn(last.after, step.before)) {
      last.change = composeChanges(last.change, change, before.text)
      last.after = step.after
    } else {
      this.#undo.push(step)
      if (this.#undo.length > STEP_LIMIT) this.#undo.shift()
    }
    // A line break closes a typing run, so that undo takes back one line's typing at a time.
    const typed = after.text.slice(before.selectionStart, after.selectionEnd)
    this.#run = kind === 'other' || (kind === 'typing' && typed.includes('\n')) ? null : kind
    this.#redo = []
  }

  /** The state before the last step, or undefined when there is nothing to undo. */
  undo(): Restored | undefined {
    const step = this.#undo.pop()
    if (!step) return undefined
    this.#redo.push(step)
    return this.#arrive(invertChange(step.change), step.before)
  }

  /** The state after the last undone step, or undefined when there is nothing to redo. */
  redo(): Restored | undefined {
    const step = this.#redo.pop()
    if (!step) return undefined
    this.#undo.push(step)
    return this.#arrive(step.change, step.after)
  }

  #arrive(change: Change, selection: Selection): Restored {
    this.#run = null
    this.#seen = applyChange(this.#seen, change)
    return { text: this.#seen, selectionStart: selection.start, selectionEnd: selection.end, change }
  }
}

// An edit runs on from the last one when it starts, with nothing selected, at the caret the last one left.
function runsOn(previous: Selection, next: Selection) {
  return next.start === next.end && next.start === previous.end
}
