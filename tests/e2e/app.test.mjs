import assert from 'node:assert/strict'
import { describe, it } from 'node:test'
import { appForTests, invokeFromPage } from './harness.mjs'

const run = appForTests()

describe('the app window', () => {
  it('opens at 1280 x 720 with the product title', async () => {
    const { browser } = run.session
    assert.equal(await browser.getTitle(), 'Quillforge')
    assert.deepEqual(await invokeFromPage(browser, 'plugin:window|title'), { ok: 'Quillforge' })
    const size = await invokeFromPage(browser, 'plugin:window|inner_size')
    assert.deepEqual(size, { ok: { width: 1280, height: 720 } })
  })

  it('mounts the page with the native bridge in place', async () => {
    const { browser } = run.session
    await browser.waitUntil(() => browser.execute(() => document.querySelector('#app')?.hasAttribute('data-v-app')))
    const api = await browser.execute(() => ({ platform: window.electronAPI.platform, version: window.electronAPI.getVersion() }))
    assert.deepEqual(api, { platform: 'linux', version: '0.3.2' })
  })

  it('carries commands of the library to the back end and back', async () => {
    const { browser, home } = run.session
    const answers = await browser.executeAsync((folder, done) => {
      const { promptLibrary } = window.electronAPI
      Promise.all([promptLibrary.getRootFolder(), promptLibrary.checkAccess(folder)]).then(done, (err) => done({ err }))
    }, home)
    assert.deepEqual(answers, [null, { accessible: true, canRead: true, canWrite: true }])
  })

  it('rejects unknown commands and refused built-ins with their texts', async () => {
    const { browser } = run.session
    const cases = [
      ['no_such_command', 'Command no_such_command not found'],
      ['plugin:dialog|confirm', 'Command plugin:dialog|confirm not allowed by ACL'],
      ['plugin:window|close', 'Command plugin:window|close not allowed by ACL'],
      ['plugin:tray|new', 'Command plugin:tray|new is not supported on this platform'],
    ]
    for (const [cmd, err] of cases) assert.deepEqual(await invokeFromPage(browser, cmd, {}), { err }, cmd)
  })

  it('stays on its page when a plain link to a web address is clicked', async () => {
    const { browser } = run.session
    const before = await browser.getUrl()
    await browser.execute(() => {
      const link = document.createElement('a')
      link.id = 'away'
      link.href = 'https://127.0.0.1:9/elsewhere'
      link.textContent = 'away'
      link.style.cssText = 'position:fixed;left:10px;top:10px;font-size:40px;z-index:99999;color:white'
      document.body.append(link)
    })
    await (await browser.$('#away')).click()
    await browser.pause(300)
    assert.equal(await browser.getUrl(), before)
  })

  it('answers any unknown asset path with the page document', async () => {
    const { browser } = run.session
    await browser.url('app://localhost/settings')
    assert.equal(await browser.getTitle(), 'Quillforge')
    assert.ok(await (await browser.$('#app')).isExisting())
  })
})
