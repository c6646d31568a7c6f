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
})
