import assert from 'node:assert/strict'
import { describe, it } from 'node:test'
import { appForTests, systemClipboard } from './harness.mjs'

const run = appForTests()

// Computed colours of the theme and of the condition tags, under the root class the page sets.
function paintedColours(browser, dark) {
  return browser.execute((dark) => {
    document.documentElement.classList.toggle('dark', dark)
    const probe = (className) => {
      const element = document.createElement('mark')
      element.className = className
      document.body.append(element)
      const style = getComputedStyle(element)
      const painted = { color: style.color, background: style.backgroundColor, radius: style.borderRadius }
      element.remove()
      return painted
    }
    return {
      body: getComputedStyle(document.body).backgroundColor,
      ifTag: probe('conditional-tag if-tag'),
      elseTag: probe('conditional-tag else-tag'),
      primary: probe('bg-primary rounded-md').background,
      radius: probe('bg-primary rounded-md').radius,
      backdrop: probe('bg-black/50').background,
    }
  }, dark)
}

describe('the page kit in the real window', () => {
  it('copies to the system clipboard from a click, as the Copy button does', async () => {
    const { browser } = run.session
    const text = 'Line one $& $$\nline two'
    await browser.execute((text) => {
      const button = document.createElement('button')
      button.id = 'copy-probe'
      button.textContent = 'Copy'
      button.style.cssText = 'position:fixed;left:10px;top:10px;width:200px;height:60px;z-index:99999'
      // The web view lets a page write the clipboard only while it handles a user's input.
      button.addEventListener('click', () => {
        navigator.clipboard.writeText(text).then(
          () => (button.dataset.result = 'ok'),
          (error) => (button.dataset.result = error.name),
        )
      })
      document.body.append(button)
    }, text)
    const button = await browser.$('#copy-probe')
    await button.click()
    await browser.waitUntil(async () => (await button.getAttribute('data-result')) !== null)
    assert.equal(await button.getAttribute('data-result'), 'ok')
    assert.equal(systemClipboard(run.xvfb.display), text)
  })

  it('paints the dark theme under the root class and the light one without it', async () => {
    const { browser } = run.session
    assert.deepEqual(await paintedColours(browser, true), {
      body: 'rgb(9, 9, 11)',
      ifTag: { color: 'rgb(102, 179, 255)', background: 'rgb(25, 51, 77)', radius: '4px' },
      elseTag: { color: 'rgb(255, 217, 102)', background: 'rgb(77, 64, 25)', radius: '4px' },
      primary: 'rgb(250, 250, 250)',
      radius: '6px',
      backdrop: 'oklab(0 0 0 / 0.5)',
    })
    assert.deepEqual(await paintedColours(browser, false), {
      body: 'rgb(255, 255, 255)',
      ifTag: { color: 'rgb(0, 102, 204)', background: 'rgb(230, 242, 255)', radius: '4px' },
      elseTag: { color: 'rgb(133, 99, 0)', background: 'rgb(255, 249, 230)', radius: '4px' },
      primary: 'rgb(24, 24, 27)',
      radius: '6px',
      backdrop: 'oklab(0 0 0 / 0.5)',
    })
  })
})
