// Values that hold two placeholders of the next input each: 24 of them double the filled text 23 times, far past what
// the page can hold. As a template's defaults, or as a stored variation's values, the page once went silent for over
// a minute; now it keeps answering and says why the prompt is not shown.
import assert from 'node:assert/strict'
import { describe, it } from 'node:test'
import { appForTests, clickShown, shownElement, systemClipboard, waitFor } from './harness.mjs'
import { button } from './selectors.mjs'
import { DEFAULTS, DOUBLED, SAMPLES, TOO_LARGE_START } from './fill_bodies.mjs'
import { longestWait } from './hostile_bodies.mjs'

let browser

const run = appForTests(
  { library: { work: { defaults: DEFAULTS, samples: { 'template.md': SAMPLES, 'doubled.md': DOUBLED } } } },
  async () => {
    browser = run.browser
    await clickShown(browser, '//button[.//*[normalize-space()="work"]]')
  },
)

const previewText = () => browser.execute(() => document.querySelector('[data-variation-preview]')?.textContent ?? null)

// The fill stops at the limit in time linear in it: 0.2–1.2 s of page work on a loaded machine (Copy fills the most),
// where it once held the page for over a minute. The bound leaves room for a second test on the same two cores.
const HOLD_BOUND = 4_000

// While `work` runs, the page answers a script sampled every 100 ms within the bound.
async function withinBound(what, work) {
  const wait = await longestWait(browser, work)
  assert.ok(wait < HOLD_BOUND, `${what}: the page held a script for ${Math.round(wait)} ms`)
}

// The preview comes to say why, the page answering meanwhile.
const expectClearText = (open) =>
  withinBound('the preview', async () => {
    await open()
    await browser.waitUntil(async () => (await previewText())?.includes(TOO_LARGE_START), {
      timeoutMsg: 'the preview never said the prompt is too large',
    })
  })

async function openVariations(template) {
  await clickShown(browser, `//button[.//*[normalize-space()="${template}"]]`)
  await clickShown(browser, button('Variations'))
  await shownElement(browser, '//h2[normalize-space()="Saved Variations"]')
}

describe('a fill that would double past the limit', () => {
  it('as defaults: New Variation shows the clear text, and Copy copies it', async () => {
    await openVariations('Defaults')
    await expectClearText(() => clickShown(browser, button('New Variation')))
    let copied
    await withinBound('Copy', async () => {
      await clickShown(browser, button('Copy'))
      copied = await waitFor(() => {
        const text = systemClipboard(run.xvfb.display)
        return text.startsWith(TOO_LARGE_START) ? text : null
      }, 'the copied text')
    })
    assert.ok(copied.includes('16 MiB'))
  })

  it("as a variation's values: opening it shows the clear text", async () => {
    await clickShown(browser, button('Back'))
    await openVariations('Samples')
    await expectClearText(() => clickShown(browser, '//*[@data-variation-card][.//h4[normalize-space()="Doubled"]]'))
  })
})
