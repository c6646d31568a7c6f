import { readFileSync } from 'node:fs'
import { resolve } from 'node:path'
import { beforeAll, describe, expect, it } from 'vitest'
import { check, type DownloadEvent } from '.'

// The real bridge script over a fake message handler whose answers the tests script, emitting as the native side does.
type Call = { cmd: string; args: Record<string, unknown> }
let onCall: (call: Call) => Promise<unknown> = async () => ({ ok: null })
const calls: Call[] = []
const emit = (event: string, payload: unknown) =>
  (window.__shell as unknown as { emit(e: string, p: unknown): void }).emit(event, payload)

beforeAll(() => {
  const postMessage = async (body: string) => {
    const call = JSON.parse(body) as Call
    calls.push(call)
    return JSON.stringify(await onCall(call))
  }
  Object.assign(window, { webkit: { messageHandlers: { __shell: { postMessage } } } })
  const bridge = readFileSync(resolve(__dirname, '../../../src/shell/scripts/bridge.js'), 'utf8')
  ;(0, eval)(`${bridge}("main")`)
})

const metadata = {
  handle: 4,
  currentVersion: '0.3.2',
  version: '0.4.0',
  date: '2026-08-01T10:00:00Z',
  body: 'notes',
  rawJson: { version: 'v0.4.0' },
}

describe('updater', () => {
  it('answers null or the update with its metadata', async () => {
    onCall = async () => ({ ok: null })
    await expect(check()).resolves.toBeNull()
    onCall = async () => ({ ok: metadata })
    const update = await check()
    expect({ ...update }).toEqual(metadata)
    expect(calls.at(-1)).toEqual({ cmd: 'plugin:updater|check', args: {} })
  })

  it('hands progress from its own channel to the caller until the install answers', async () => {
    onCall = async () => ({ ok: metadata })
    const update = (await check())!
    onCall = async (call) => {
      const channel = `__channel:${call.args.onEvent}`
      emit(channel, { event: 'Started', data: { contentLength: 10 } })
      emit('__channel:999', { event: 'Finished' })
      emit(channel, { event: 'Progress', data: { chunkLength: 10 } })
      emit(channel, { event: 'Finished' })
      return { ok: null }
    }
    const events: DownloadEvent[] = []
    await update.downloadAndInstall((e) => events.push(e))
    expect(calls.at(-1)?.args.handle).toBe(4)
    expect(events).toEqual([
      { event: 'Started', data: { contentLength: 10 } },
      { event: 'Progress', data: { chunkLength: 10 } },
      { event: 'Finished' },
    ])

    const channel = `__channel:${calls.at(-1)?.args.onEvent}`
    emit(channel, { event: 'Finished' })
    expect(events).toHaveLength(3)

    onCall = async () => ({ err: 'the update package does not match its signature' })
    await expect(update.downloadAndInstall()).rejects.toBe('the update package does not match its signature')
  })
})
