import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { defineComponent, h, nextTick } from 'vue'
import { getCurrentWindow, getVersion, invoke } from '@/shell'
import { startApp } from './startApp'

vi.mock('@/shell', () => ({ invoke: vi.fn(), listen: vi.fn(), getVersion: vi.fn(), getCurrentWindow: vi.fn() }))

const log: string[] = []
const show = vi.fn()
let container: HTMLElement

beforeEach(() => {
  log.length = 0
  delete window.electronAPI
  container = document.createElement('div')
  document.body.append(container)
  vi.mocked(invoke).mockImplementation(async (cmd) => {
    log.push(cmd)
    return 'linux'
  })
  vi.mocked(getVersion).mockResolvedValue('0.3.2')
  show.mockReset().mockImplementation(async () => log.push('show'))
  vi.mocked(getCurrentWindow).mockReturnValue({ show } as unknown as ReturnType<typeof getCurrentWindow>)
})

afterEach(() => {
  container.remove()
  vi.restoreAllMocks()
})

describe('startApp', () => {
  it('installs the bridge before any set-up runs, mounts, then shows the window', async () => {
    const Root = defineComponent({
      setup() {
        log.push(`setup sees ${window.electronAPI?.platform}`)
        return () => h('p', 'mounted')
      },
      mounted() {
        log.push('mounted')
      },
    })
    const app = await startApp(Root, container)
    expect(log).toEqual(['platform', 'setup sees linux', 'mounted', 'show'])
    expect(container.textContent).toBe('mounted')
    app.unmount()
  })

  it('mounts even when showing the window fails', async () => {
    show.mockRejectedValue('Command plugin:window|show not allowed by ACL')
    const app = await startApp(defineComponent({ render: () => h('p', 'up') }), container)
    expect(container.textContent).toBe('up')
    app.unmount()
  })

  it('logs errors escaping components with "Vue Error:" and keeps running', async () => {
    const logged = vi.spyOn(console, 'error').mockImplementation(() => {})
    const Root = defineComponent({
      data: () => ({ clicks: 0 }),
      render() {
        return h('button', {
          onClick: async () => {
            this.clicks += 1
            throw new Error('save failed')
          },
        }, String(this.clicks))
      },
    })
    const app = await startApp(Root, container)
    container.querySelector('button')!.click()
    await nextTick()
    await new Promise((resolve) => setTimeout(resolve, 0))
    expect(logged).toHaveBeenCalledOnce()
    const [label, error, where] = logged.mock.calls[0]
    expect(label).toBe('Vue Error:')
    expect(error).toEqual(new Error('save failed'))
    expect(typeof where).toBe('string')
    expect(container.textContent).toBe('1')
    app.unmount()
  })
})
