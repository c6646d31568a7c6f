import { shallowRef } from 'vue'

/** The user's answer when a file changed on disk since the editor read it. */
export type ConflictAnswer = 'overwrite' | 'load' | 'cancel'

/** What the save dialog shows: the question about a file changed elsewhere, or a failed save's text. */
export type SaveProblem =
  | { kind: 'conflict'; subject: string }
  | { kind: 'failure'; subject: string; error: string }

// One at a time for the whole page, like the other questions: a newer problem dismisses an older one.
const problem = shallowRef<SaveProblem | null>(null)
let answer: ((choice: ConflictAnswer) => void) | null = null

function settle(choice: ConflictAnswer) {
  const resolve = answer
  answer = null
  problem.value = null
  resolve?.(choice)
}

/** Asks whether to overwrite `subject`'s file, load it from disk, or cancel; dismissing it is cancel. */
function askAboutConflict(subject: string): Promise<ConflictAnswer> {
  settle('cancel')
  problem.value = { kind: 'conflict', subject }
  return new Promise((resolve) => {
    answer = resolve
  })
}

/** Tells the user that `subject` was not saved, with the failure's own text. */
function reportSaveFailure(subject: string, error: unknown) {
  settle('cancel')
  problem.value = { kind: 'failure', subject, error: String(error) }
}

export function useSaveProblem() {
  return { problem, askAboutConflict, reportSaveFailure, settle }
}
