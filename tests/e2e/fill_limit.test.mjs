// Values that hold two placeholders of the next input each: 24 of them double the filled text 23 times, far past what
// the page can hold. As a template's defaults, or as a stored variation's values, the page once went silent for over
// a minute; now it answers and says why the prompt is not shown.
import assert from 'node:assert/strict'
import { describe, it } from 'node:test'
import { appForTests, clickShown, shownElement, systemClipboard, waitFor } from './harness.mjs'
import { button } from './selectors.mjs'

const ENTRIES = 24
const value = (i) => (i === ENTRIES - 1 ? 'x' : `{{v${i + 1}}}{{v${i + 1}}}`)
const names = Array.from({ length: ENTRIES }, (_, i) => `v${i}`)

const DEFAULTS = `---
name: "Defaults"
inputs:
${names.map((name, i) => `  ${name}:\n    type: "string"\n    default: "${value(i)}"`).join('\n')}
---

Write {{ v0 }}`

const inputs = names.map((name) => `  ${name}:\n    type: "string"`).join('\n')
const SAMPLES = `---
name: "Samples"
inputs:
${inputs}
---

Write {{ v0 }}`
const DOUBLED = `---
name: "Doubled"
createdAt: "2025-01-01T00:00:00.000Z"
inputs:
${inputs}
sample:
${names.map((name, i) => `  ${name}: "${value(i)}"`).join('\n')}
---

Write {{ v0 }}`

// The engine's text for a prompt it stops filling.
const TOO_LARGE_START = 'This prompt is too large to fill in'

let browser

const run = appForTests(
  { library: { work: { defaults: DEFAULTS, samples: { 'template.md': SAMPLES, 'doubled.md': DOUBLED } } } },
  async () => {
    browser = run.browser
    await clickShown(browser, '//button[.//*[normalize-space()="work"]]')
  },
)

const previewText = () => browser.execute(() => document.querySelector('[data-variation-preview]')?.textContent ?? null)

// The preview says why, and the page still answers a script at once after it.
async function expectClearText() {
  await browser.waitUntil(async () => (await previewText())?.includes(TOO_LARGE_START), {
    timeoutMsg: 'the preview never said the prompt is too large',
  })
  assert.equal(await browser.execute(() => 1 + 1), 2)
}

async function openVariations(template) {
  await clickShown(browser, `//button[.//*[normalize-space()="${template}"]]`)
  await clickShown(browser, button('Variations'))
  await shownElement(browser, '//h2[normalize-space()="Saved Variations"]')
}

describe('a fill that would double past the limit', () => {
  it('as defaults: New Variation shows the clear text, and Copy copies it', async () => {
    await openVariations('Defaults')
    await clickShown(browser, button('New Variation'))
    await expectClearText()
    await clickShown(browser, button('Copy'))
    const copied = await waitFor(() => {
      const text = systemClipboard(run.xvfb.display)
      return text.startsWith(TOO_LARGE_START) ? text : null
    }, 'the copied text')
    assert.ok(copied.includes('16 MiB'))
  })

  it("as a variation's values: opening it shows the clear text", async () => {
    await clickShown(browser, button('Back'))
    await openVariations('Samples')
    await clickShown(browser, '//*[@data-variation-card][.//h4[normalize-space()="Doubled"]]')
    await expectClearText()
  })
})
