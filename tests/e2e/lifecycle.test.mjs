import assert from 'node:assert/strict'
import { existsSync, rmSync } from 'node:fs'
import { join } from 'node:path'
import { describe, it } from 'node:test'
import { appProcesses, startApp, waitFor, xvfbForTests } from './harness.mjs'

const xvfb = xvfbForTests()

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

  it('keeps the page\'s storage beside its settings when XDG_DATA_HOME is relative', async () => {
    // A relative XDG_DATA_HOME is ignored for the settings; the page's storage must not land beside the working folder.
    const relative = `qf-relative-data-${process.pid}`
    const session = await startApp(xvfb.display, undefined, { XDG_DATA_HOME: relative })
    try {
      await session.browser.execute(() => localStorage.setItem('quillforge:probe', '1'))
      await waitFor(() => existsSync(join(session.home, '.local/share/app.quillforge/webview')), 'the page storage')
      assert.equal(existsSync(relative), false)
    } finally {
      await session.stop()
      rmSync(relative, { recursive: true, force: true })
    }
  })
})
