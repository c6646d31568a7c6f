// `make run` on a machine without a display: the picture it writes must show the page, not only the window's
// background under the native menu bar.
import assert from 'node:assert/strict'
import { execFileSync, spawn } from 'node:child_process'
import { dirname, join } from 'node:path'
import { fileURLToPath } from 'node:url'
import { after, describe, it } from 'node:test'
import { app, freshHome, screenshotFile, TIMEOUT, waitFor } from './harness.mjs'

const runApp = join(dirname(fileURLToPath(import.meta.url)), '../../scripts/run-app')

let run
let home

after(() => {
  // The script's own trap ends the app and its X server.
  if (run && run.exitCode === null) process.kill(-run.pid, 'SIGTERM')
  home?.remove()
})

describe('run-app without a display', () => {
  it('writes its screenshot once the page has drawn its first screen', async () => {
    home = freshHome()
    const shot = screenshotFile('run-app')
    const env = { ...process.env, ...home.env, QF_SCREENSHOT: shot }
    delete env.DISPLAY
    delete env.WAYLAND_DISPLAY
    let output = ''
    run = spawn(runApp, [app], { env, detached: true, stdio: ['ignore', 'pipe', 'inherit'] })
    run.stdout.on('data', (chunk) => (output += chunk))
    // Three waits in a row, each under the harness's limit: the X server, the app's first screen, the picture.
    await waitFor(() => output.includes('run-app: screenshot in'), 'the screenshot', Date.now() + 3 * TIMEOUT)
    // The page's first screen ("Choose a Library Folder" for a fresh home) is drawn in the middle of the window,
    // which stays one plain colour until then.
    const colours = Number(
      execFileSync('convert', [shot, '-gravity', 'center', '-crop', '60%x34%+0+0', '+repage', '-format', '%k', 'info:'], {
        encoding: 'utf8',
      }),
    )
    assert.ok(colours > 16, `the middle of the screenshot holds only ${colours} colours`)
  })
})
