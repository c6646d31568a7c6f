import { ref } from 'vue'

// The page asks its yes-or-no questions itself: the shell's replacement of window.confirm is refused.
const question = ref<string | null>(null)
let answer: ((confirmed: boolean) => void) | null = null

function settle(confirmed: boolean) {
  const resolve = answer
  answer = null
  question.value = null
  resolve?.(confirmed)
}

/** Puts the question to the user; answers true only for "Delete". A newer question dismisses an older one. */
function confirm(text: string): Promise<boolean> {
  settle(false)
  question.value = text
  return new Promise((resolve) => {
    answer = resolve
  })
}

export function useConfirm() {
  return { question, confirm, settle }
}
