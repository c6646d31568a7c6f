import { beforeEach, describe, expect, it, vi } from 'vitest'
import { useUnsavedChanges } from './useUnsavedChanges'

const guard = useUnsavedChanges()
const navigate = vi.fn()

beforeEach(() => {
  navigate.mockReset()
  guard.handleCancel()
  guard.setHasUnsavedChanges(false)
  guard.setSaveCallback(null)
})

function holdNavigation() {
  guard.setHasUnsavedChanges(true)
  expect(guard.guardNavigation(navigate)).toBe(false)
  expect(navigate).not.toHaveBeenCalled()
  expect(guard.showDialog.value).toBe(true)
}

describe('useUnsavedChanges', () => {
  it('navigates at once when nothing is unsaved', () => {
    expect(guard.guardNavigation(navigate)).toBe(true)
    expect(navigate).toHaveBeenCalledOnce()
    expect(guard.showDialog.value).toBe(false)
  })

  it('saves, then navigates, on Save', async () => {
    const order: string[] = []
    guard.setSaveCallback(async () => {
      await Promise.resolve()
      order.push('saved')
    })
    navigate.mockImplementation(() => order.push('navigated'))
    holdNavigation()
    await guard.handleSave()
    expect(order).toEqual(['saved', 'navigated'])
    expect([guard.hasUnsavedChanges.value, guard.showDialog.value]).toEqual([false, false])
  })

  it('navigates without saving on Discard, and stays on Cancel', () => {
    holdNavigation()
    guard.handleDiscard()
    expect(navigate).toHaveBeenCalledOnce()
    expect(guard.hasUnsavedChanges.value).toBe(false)

    navigate.mockReset()
    holdNavigation()
    guard.handleCancel()
    expect(guard.showDialog.value).toBe(false)
    guard.handleDiscard()
    expect(navigate).not.toHaveBeenCalled()
  })

  it('keeps the held navigation when the dialog is only closed, until a newer one replaces it', () => {
    holdNavigation()
    guard.closeDialog()
    expect(guard.showDialog.value).toBe(false)
    const newer = vi.fn()
    guard.guardNavigation(newer)
    guard.handleDiscard()
    expect(navigate).not.toHaveBeenCalled()
    expect(newer).toHaveBeenCalledOnce()
  })

  it('stays unsaved and does not navigate when the save fails', async () => {
    guard.setSaveCallback(() => Promise.reject(new Error('disk full')))
    holdNavigation()
    await expect(guard.handleSave()).rejects.toThrow('disk full')
    expect(guard.hasUnsavedChanges.value).toBe(true)
    expect(navigate).not.toHaveBeenCalled()
  })

  // Discard gives the work up for the navigation; one that did not happen leaves the work on screen, still unsaved.
  it.each([
    ['answers false', () => false, true],
    ['answers false later', async () => false, true],
    ['takes place', async () => true, false],
    ['answers nothing', () => undefined, false],
  ])('after Discard, a navigation that %s leaves the work marked unsaved: %s', async (_, outcome, unsaved) => {
    navigate.mockImplementation(outcome)
    holdNavigation()
    await guard.handleDiscard()
    expect(navigate).toHaveBeenCalledOnce()
    expect([guard.hasUnsavedChanges.value, guard.showDialog.value]).toEqual([unsaved, false])
  })

  it('forgets the work of an owner that goes away, and only that owner\'s', () => {
    const mine = async () => {}
    guard.setSaveCallback(mine)
    guard.setHasUnsavedChanges(true)
    guard.releaseSaveCallback(async () => {})
    expect(guard.hasUnsavedChanges.value).toBe(true)
    guard.releaseSaveCallback(mine)
    expect(guard.hasUnsavedChanges.value).toBe(false)
    expect(guard.guardNavigation(navigate)).toBe(true)
  })
})
