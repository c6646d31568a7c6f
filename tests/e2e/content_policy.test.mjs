import assert from 'node:assert/strict'
import { describe, it } from 'node:test'
import { appForTests, invokeFromPage, screenshotBothThemes } from './harness.mjs'

const run = appForTests({ library: { work: { notes: '---\nname: "Notes"\n---\n\nHello' } } }, async () => {
  const { browser } = run
  await browser.waitUntil(() => browser.execute(() => document.querySelector('#app')?.hasAttribute('data-v-app')))
  // Every refusal of the policy is reported to the document, which keeps them for the test.
  await browser.execute(() => {
    window.__violations = []
    document.addEventListener('securitypolicyviolation', (event) =>
      window.__violations.push({ directive: event.effectiveDirective, blocked: event.blockedURI }),
    )
  })
})

// The reports so far, once one names a directive that begins with `directive` ("script-src" covers the
// engine's "script-src-elem").
async function violations(browser, directive) {
  await browser
    .waitUntil(() =>
      browser.execute((directive) => window.__violations.some((v) => v.directive.startsWith(directive)), directive),
    )
    .catch(async (error) => {
      throw new Error(`${error.message}; reported: ${JSON.stringify(await browser.execute(() => window.__violations))}`)
    })
  return browser.execute(() => window.__violations)
}

describe('the page under its content-security policy', () => {
  it('runs its own bundle and inline fade-in and reaches the back end', async () => {
    const { browser } = run.session
    await browser.waitUntil(() => browser.execute(() => document.body.classList.contains('ready')))
    const groups = await browser.executeAsync((done) => window.electronAPI.promptLibrary.getGroups().then(done))
    assert.deepEqual(groups.map((group) => group.id), ['work'])
    assert.deepEqual(await invokeFromPage(browser, 'get_template', { groupId: 'work', templateId: 'notes' }), {
      ok: { id: 'notes', name: 'Notes', content: 'Hello' },
    })
    // The style sheet and the inline styles apply too: the pictures show the page as it looks without a policy.
    await screenshotBothThemes(browser, 'content-policy')
  })

  it('refuses an injected inline script', async () => {
    const { browser } = run.session
    await browser.execute(() => {
      const script = document.createElement('script')
      script.textContent = "document.body.dataset.injected = 'ran'"
      document.body.append(script)
    })
    const seen = await violations(browser, 'script-src')
    assert.ok(seen.some((v) => v.directive.startsWith('script-src') && v.blocked === 'inline'), JSON.stringify(seen))
    assert.equal(await browser.execute(() => document.body.dataset.injected ?? null), null)
  })

  it('refuses eval and the Function constructor', async () => {
    const { browser } = run.session
    const outcome = await browser.execute(() => {
      const attempt = (run) => {
        try {
          run()
          return 'ran'
        } catch (error) {
          return error.name
        }
      }
      // eslint-disable-next-line no-eval
      return [attempt(() => eval('1 + 1')), attempt(() => new Function('return 1')())]
    })
    assert.deepEqual(outcome, ['EvalError', 'EvalError'])
  })

  it('refuses a frame', async () => {
    const { browser } = run.session
    await browser.execute(() => {
      const frame = document.createElement('iframe')
      frame.src = 'app://localhost/index.html'
      document.body.append(frame)
    })
    const seen = await violations(browser, 'frame-src')
    assert.ok(seen.some((v) => v.blocked.startsWith('app://localhost')), JSON.stringify(seen))
  })

  it('runs its own markdown worker and refuses workers from anywhere else', async () => {
    const { browser } = run.session
    const own = await browser.executeAsync((done) => {
      const worker = new Worker('./assets/markdown-worker.js', { type: 'module' })
      worker.onmessage = ({ data }) => {
        worker.terminate()
        done(data)
      }
      worker.onerror = () => done('failed to start')
    })
    assert.equal(own, 'ready')
    // Each foreign worker is refused: at once, or by an error event; none ever answers.
    await browser.execute(() => {
      window.__foreignWorkers = []
      const sources = [
        URL.createObjectURL(new Blob(['postMessage("ran")'], { type: 'text/javascript' })),
        'data:text/javascript,postMessage("ran")',
        'https://example.com/worker.js',
      ]
      for (const source of sources) {
        try {
          const worker = new Worker(source)
          worker.onmessage = () => window.__foreignWorkers.push(`${source}: ran`)
          worker.onerror = () => window.__foreignWorkers.push(`${source}: refused`)
        } catch (error) {
          window.__foreignWorkers.push(`${source}: ${error.name}`)
        }
      }
    })
    const seen = await violations(browser, 'worker-src')
    assert.ok(seen.some((v) => v.directive === 'worker-src' && v.blocked.startsWith('blob')), JSON.stringify(seen))
    await browser.waitUntil(() => browser.execute(() => window.__foreignWorkers.length === 3))
    const outcomes = await browser.execute(() => window.__foreignWorkers)
    assert.ok(outcomes.every((outcome) => !outcome.endsWith(': ran')), JSON.stringify(outcomes))
  })
})
