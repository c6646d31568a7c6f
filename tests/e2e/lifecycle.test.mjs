import assert from 'node:assert/strict'
import { after, before, describe, it } from 'node:test'
import { appProcesses, startApp, startXvfb, waitFor } from './harness.mjs'

let xvfb

before(async () => {
  xvfb = await startXvfb()
})

after(() => xvfb?.stop())

describe('the process', () => {
  it('ends when its only window closes', async () => {
    const session = await startApp(xvfb.display)
    try {
      const [pid] = await waitFor(() => appProcesses(session.home).length && appProcesses(session.home), 'the app')
      // The session loses its window with it, so the driver's follow-up request fails.
      await session.browser.closeWindow().catch(() => {})
      await waitFor(() => !appProcesses(session.home).includes(pid), 'the app to end')
    } finally {
      await session.stop()
    }
  })

  it('starts again from its executable on restart, and the old process goes', async () => {
    const session = await startApp(xvfb.display)
    let restarted = []
    try {
      const [old] = await waitFor(() => appProcesses(session.home).length && appProcesses(session.home), 'the app')
      // The session ends with the old process, so the call may fail on the driver's side.
      await session.browser.execute(() => void window.__shell.invoke('plugin:process|restart')).catch(() => {})
      restarted = await waitFor(() => {
        const now = appProcesses(session.home)
        return !now.includes(old) && now.length > 0 && now
      }, 'a new process in place of the old one')
      assert.equal(restarted.length, 1)
    } finally {
      for (const pid of restarted) process.kill(pid, 'SIGTERM')
      await session.stop()
    }
  })
})
