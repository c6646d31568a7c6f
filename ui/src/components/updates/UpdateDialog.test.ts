import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { flushPromises, mount, type VueWrapper } from '@vue/test-utils'
import { useUpdater } from '@/composables/useUpdater'
import type { DownloadEvent } from '@/shell'
import UpdateDialog from './UpdateDialog.vue'

const shell = vi.hoisted(() => ({ check: vi.fn(), relaunch: vi.fn(), openUrl: vi.fn() }))
vi.mock('@/shell', () => shell)

let onEvent: (event: DownloadEvent) => void
let finishInstall: (failure?: string) => void
const foundUpdate = (body: string) => ({
  version: '0.4.0',
  body,
  downloadAndInstall: (handler: (event: DownloadEvent) => void) =>
    new Promise<void>((resolve, reject) => {
      onEvent = handler
      finishInstall = (failure) => (failure ? reject(failure) : resolve())
    }),
})

let wrapper: VueWrapper
// The notes are rendered in the markdown worker, a frame or more later: `shown` names an element they then hold.
async function showUpdate(body: string, shown?: string) {
  shell.check.mockResolvedValue(foundUpdate(body))
  await useUpdater().checkForUpdates()
  await flushPromises()
  if (shown) await vi.waitUntil(() => dialog()?.querySelector(`.update-notes ${shown}`), { timeout: 30_000, interval: 5 })
}

beforeEach(async () => {
  shell.relaunch.mockReset().mockReturnValue(new Promise(() => {}))
  vi.spyOn(console, 'error').mockImplementation(() => {})
  wrapper = mount(UpdateDialog, { attachTo: document.body })
  await showUpdate('## Faster\n\n- **Bold** lists\n\n<img src="x" onerror="window.hacked = 1">', 'li strong')
})
afterEach(() => {
  useUpdater().dismiss()
  wrapper.unmount()
  document.body.innerHTML = ''
})

const dialog = () => document.body.querySelector('[role="dialog"]')
const button = (label: string) =>
  [...document.body.querySelectorAll('button')].find((b) => b.textContent?.includes(label))!
const pressEscape = () => document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' }))

describe('UpdateDialog', () => {
  it('shows the version and the notes as sanitised markdown', () => {
    expect(dialog()?.textContent).toContain('Quillforge 0.4.0 is available.')
    const notes = dialog()!.querySelector('.update-notes')!
    expect(notes.querySelector('h2')?.textContent).toBe('Faster')
    expect(notes.querySelector('li strong')?.textContent).toBe('Bold')
    expect(notes.innerHTML).not.toContain('onerror')
  })

  it('never follows a link in the notes: an outside address goes to the opener', async () => {
    shell.openUrl.mockReset().mockResolvedValue(undefined)
    // Relative addresses resolve against the app's own origin, as in the window.
    const base = document.head.appendChild(Object.assign(document.createElement('base'), { href: 'app://localhost/' }))
    useUpdater().dismiss()
    await showUpdate('[notes](notes.html) and [site](https://example.com/changes)', 'a')
    const clicks = [...dialog()!.querySelectorAll('.update-notes a')].map((link) => {
      const event = new MouseEvent('click', { bubbles: true, cancelable: true })
      link.dispatchEvent(event)
      return event.defaultPrevented
    })
    expect(clicks).toEqual([true, true])
    base.remove()
    expect(shell.openUrl.mock.calls).toEqual([['https://example.com/changes']])
  })

  it('shows progress while installing and cannot be dismissed until the download fails', async () => {
    button('Install & Relaunch').click()
    await flushPromises()
    onEvent({ event: 'Started', data: { contentLength: 200 } })
    onEvent({ event: 'Progress', data: { chunkLength: 81 } })
    await flushPromises()
    expect(dialog()?.textContent).toContain('Downloading update… 41%')
    expect(button('Installing…').disabled).toBe(true)
    expect(button('Later').disabled).toBe(true)
    pressEscape()
    ;(document.body.querySelector('.backdrop-blur-sm') as HTMLElement).click()
    await flushPromises()
    expect(dialog()).not.toBeNull()

    finishInstall('the update package does not match its signature')
    await flushPromises()
    expect(dialog()?.textContent).toContain('Update failed: the update package does not match its signature')
    expect(dialog()?.textContent).not.toContain('Downloading update')
    expect(button('Install & Relaunch').disabled).toBe(false)
    pressEscape()
    await flushPromises()
    expect(dialog()).toBeNull()
  })

  it('leaves the notes box out when the notes are blank', async () => {
    await showUpdate(' \n ')
    expect(dialog()?.querySelector('.update-notes')).toBeNull()
  })
})
