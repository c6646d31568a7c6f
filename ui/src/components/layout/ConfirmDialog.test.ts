import { mount } from '@vue/test-utils'
import { afterEach, describe, expect, it } from 'vitest'
import { nextTick } from 'vue'
import { useConfirm } from '@/composables/useConfirm'
import ConfirmDialog from './ConfirmDialog.vue'

const { confirm } = useConfirm()
const wrapper = mount(ConfirmDialog, { attachTo: document.body })
const button = (label: string) =>
  [...document.body.querySelectorAll('button')].find((b) => b.textContent?.trim() === label)!

afterEach(async () => {
  useConfirm().settle(false)
  await nextTick()
})

describe('the delete question', () => {
  it('shows the question and answers true only for Delete', async () => {
    const answer = confirm('Delete template "Draft"?')
    await nextTick()
    expect(document.body.querySelector('[role="dialog"]')?.textContent).toContain('Delete template "Draft"?')
    button('Delete').click()
    expect(await answer).toBe(true)
  })

  it.each([
    ['Cancel', () => button('Cancel').click()],
    ['Escape', () => document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' }))],
    ['the backdrop', () => (document.body.querySelector('.backdrop-blur-sm') as HTMLElement).click()],
  ])('answers false for %s', async (_, dismiss) => {
    const answer = confirm('Delete group "Work" and all its templates?')
    await nextTick()
    dismiss()
    expect(await answer).toBe(false)
  })

  it('dismisses an older question when a newer one comes', async () => {
    const older = confirm('first?')
    const newer = confirm('second?')
    expect(await older).toBe(false)
    await nextTick()
    expect(wrapper.exists()).toBe(true)
    expect(document.body.querySelector('[role="dialog"]')?.textContent).toContain('second?')
    button('Delete').click()
    expect(await newer).toBe(true)
  })
})
