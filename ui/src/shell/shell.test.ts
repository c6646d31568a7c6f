import { readFileSync } from 'node:fs'
import { resolve } from 'node:path'
import { beforeAll, beforeEach, describe, expect, it } from 'vitest'
import { getCurrentWindow, getVersion, invoke, invokeText, listen } from '.'

// The native side's scripts, run as the web view runs them, over a fake reply-capable message handler.
const script = (name: string) =>
  readFileSync(resolve(__dirname, '../../../src/shell/scripts', `${name}.js`), 'utf8')

type Call = { cmd: string; args: Record<string, unknown> }
let calls: Call[] = []
let answer: (call: Call) => unknown = () => ({ ok: null })

beforeAll(() => {
  const postMessage = async (body: string) => {
    const call = JSON.parse(body) as Call
    calls.push(call)
    return JSON.stringify(answer(call))
  }
  Object.assign(window, { webkit: { messageHandlers: { __shell: { postMessage } } } })
  ;(0, eval)(`${script('bridge')}("main")`)
  for (const name of ['drag_region', 'dialog', 'opener']) (0, eval)(script(name))
})

beforeEach(() => {
  calls = []
  answer = () => ({ ok: null })
})

const flush = () => new Promise((resolve) => setTimeout(resolve, 0))

describe('invoke', () => {
  it('sends the command with its arguments and resolves with the answer', async () => {
    answer = () => ({ ok: '0.3.2' })
    await expect(getVersion()).resolves.toBe('0.3.2')
    await invoke('save_template', { groupId: 'g', inputs: null })
    expect(calls).toEqual([
      { cmd: 'plugin:app|version', args: {} },
      { cmd: 'save_template', args: { groupId: 'g', inputs: null } },
    ])
  })

  it('rejects with the plain error text', async () => {
    answer = (call) => ({ err: `Command ${call.cmd} not found` })
    const error = await invoke('nope').catch((e: unknown) => e)
    expect(error).toBe('Command nope not found')
  })

  it('sends and answers JSON text as it stands for the callers that keep its member order', async () => {
    answer = () => ({ ok: { '10': 1, b: 2 } })
    await expect(invokeText('get_template', '{"inputs":{"b":1,"10":2}}')).resolves.toBe('{"10":1,"b":2}')
    expect(calls).toEqual([{ cmd: 'get_template', args: { inputs: { b: 1, 10: 2 } } }])
    answer = () => ({ err: 'No such template' })
    await expect(invokeText('get_template', '{}')).rejects.toBe('No such template')
  })

  it('targets the current window by its label', async () => {
    await getCurrentWindow().show()
    expect(calls).toEqual([{ cmd: 'plugin:window|show', args: { label: 'main' } }])
  })
})

describe('listen', () => {
  const emit = (event: string, payload: unknown) =>
    (window.__shell as unknown as { emit(e: string, p: unknown): void }).emit(event, payload)

  it('delivers events of its name until unlistened', async () => {
    answer = (call) => ({ ok: call.cmd === 'plugin:event|listen' ? 7 : null })
    const got: unknown[] = []
    const unlisten = await listen<string>('deep-link:import-template', (e) => got.push(e.payload))
    emit('deep-link:import-template', 'https://example.com/a.md')
    emit('menu:check-updates', null)
    unlisten()
    emit('deep-link:import-template', 'https://example.com/b.md')
    expect(got).toEqual(['https://example.com/a.md'])
    expect(calls.map((c) => c.cmd)).toEqual(['plugin:event|listen', 'plugin:event|unlisten'])
    expect(calls[1].args).toEqual({ event: 'deep-link:import-template', eventId: 7 })
  })

  it('receives an event sent while the registration is still on its way', async () => {
    const got: unknown[] = []
    answer = () => {
      emit('menu:check-updates', 'early')
      return { ok: 1 }
    }
    await listen('menu:check-updates', (e) => got.push(e.payload))
    expect(got).toEqual(['early'])
  })

  it('drops the handler when the registration is refused', async () => {
    answer = () => ({ err: 'refused' })
    const got: unknown[] = []
    await expect(listen('x', (e) => got.push(e))).rejects.toBe('refused')
    emit('x', 1)
    expect(got).toEqual([])
  })
})

describe('injected page handling', () => {
  beforeEach(() => {
    document.body.innerHTML = `
      <header data-drag-region><button>Settings</button></header>
      <a id="blank" href="https://example.com/help" target="_blank">help</a>
      <a id="plain" href="https://example.com/plain">plain</a>
      <a id="file" href="file:///etc/passwd" target="_blank">file</a>`
  })

  const press = (el: Element, detail: number) =>
    el.dispatchEvent(new MouseEvent('mousedown', { button: 0, detail, bubbles: true, cancelable: true }))
  // Reports whether the shell claimed the click, then claims it anyway so the test window never navigates.
  const click = (id: string, init: MouseEventInit = {}) => {
    let claimed = false
    const record = (event: Event) => {
      claimed = event.defaultPrevented
      event.preventDefault()
    }
    window.addEventListener('click', record, { once: true })
    document.getElementById(id)!.dispatchEvent(new MouseEvent('click', { button: 0, bubbles: true, cancelable: true, ...init }))
    return claimed
  }

  it('turns presses on the drag region into window moves and double presses into maximize', async () => {
    press(document.querySelector('header')!, 1)
    press(document.querySelector('header')!, 2)
    press(document.querySelector('button')!, 1)
    await flush()
    expect(calls).toEqual([
      { cmd: 'plugin:window|start_dragging', args: { label: 'main' } },
      { cmd: 'plugin:window|internal_toggle_maximize', args: { label: 'main' } },
    ])
  })

  it('hands new-window links with an allowed scheme to the opener and leaves the rest alone', async () => {
    expect(click('blank')).toBe(true)
    expect(click('plain', { ctrlKey: true })).toBe(true)
    expect(click('plain')).toBe(false)
    expect(click('file')).toBe(false)
    expect(click('blank', { metaKey: true })).toBe(false)
    await flush()
    expect(calls).toEqual([
      { cmd: 'plugin:opener|open_url', args: { url: 'https://example.com/help' } },
      { cmd: 'plugin:opener|open_url', args: { url: 'https://example.com/plain' } },
    ])
  })

  it('sends alert to the message dialog and lets confirm reject', async () => {
    answer = (call) => (call.cmd === 'plugin:dialog|confirm' ? { err: `Command ${call.cmd} not allowed by ACL` } : { ok: 'Ok' })
    window.alert('saved')
    const asked = window.confirm('delete?') as unknown as Promise<boolean>
    await expect(asked).rejects.toBe('Command plugin:dialog|confirm not allowed by ACL')
    expect(calls).toEqual([
      { cmd: 'plugin:dialog|message', args: { message: 'saved' } },
      { cmd: 'plugin:dialog|confirm', args: { message: 'delete?' } },
    ])
  })
})
