import { mount } from '@vue/test-utils'
import { afterEach, describe, expect, it } from 'vitest'
import { nextTick } from 'vue'
import { type ConflictAnswer, useSaveProblem } from '@/composables/useSaveProblem'
import SaveProblemDialog from './SaveProblemDialog.vue'

const { askAboutConflict, reportSaveFailure, settle, problem } = useSaveProblem()
mount(SaveProblemDialog, { attachTo: document.body })
const dialog = () => document.body.querySelector('[role="dialog"]')
const button = (label: string) =>
  [...document.body.querySelectorAll('button')].find((b) => b.textContent?.trim() === label)!

afterEach(async () => {
  settle('cancel')
  await nextTick()
})

describe('the save problem dialog', () => {
  it.each<[string, ConflictAnswer]>([
    ['Overwrite', 'overwrite'],
    ['Load from Disk', 'load'],
    ['Cancel', 'cancel'],
  ])('asks about a file changed on disk; %s answers %s', async (label, choice) => {
    const answer = askAboutConflict('the template "Mail"')
    await nextTick()
    expect(dialog()?.textContent).toContain('File Changed on Disk')
    expect(dialog()?.textContent).toContain('The file of the template "Mail" was changed on disk after you opened it')
    button(label).click()
    expect(await answer).toBe(choice)
    expect(problem.value).toBeNull()
  })

  it('takes Escape for cancel, and a newer problem cancels an older question', async () => {
    const first = askAboutConflict('the template "A"')
    await nextTick()
    document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' }))
    expect(await first).toBe('cancel')

    const second = askAboutConflict('the template "B"')
    reportSaveFailure('the template "B"', 'No such file or directory (os error 2)')
    expect(await second).toBe('cancel')
    await nextTick()
    expect(dialog()?.textContent).toContain(
      'Could not save the template "B": No such file or directory (os error 2). Your edits are kept.',
    )
    button('OK').click()
    await nextTick()
    expect(problem.value).toBeNull()
  })
})
