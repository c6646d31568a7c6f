import assert from 'node:assert/strict'
import { readdirSync, readFileSync } from 'node:fs'
import { join } from 'node:path'
import { describe, it } from 'node:test'
import { appForTests, clickShown, screenshotBothThemes, shownElement, systemClipboard, waitFor } from './harness.mjs'
import { dialogButton as dialogButtonPath } from './selectors.mjs'

const TEMPLATE = `---
name: "Blog Post"
inputs:
  topic:
    type: string
  tone:
    type: enum
    default: "warm"
    options: ["warm","dry"]
  formal:
    type: boolean
  due:
    type: date
---

Due {{ due }}: write about {{ topic }} in a {{ tone }} tone.

{% if formal %}
Dear reader,
{% else %}
Hey there!
{% endif %}`

let browser

const run = appForTests({ library: { writing: { 'blog-post': TEMPLATE } } }, async () => {
  browser = run.browser
  await clickWhenReady('//button[.//*[normalize-space()="writing"]]')
  await clickWhenReady('//button[.//*[normalize-space()="Blog Post"]]')
  await clickButton('Variations')
  await waitForText('Saved Variations')
})

const folder = () => join(run.library.root, 'writing', 'blog-post')

// The one variation file beside template.md, or none.
function variationFiles() {
  return readdirSync(folder()).filter((name) => name.endsWith('.md') && name !== 'template.md')
}

const shown = (selector, within) => shownElement(browser, selector, within)
const clickWhenReady = (selector, within) => clickShown(browser, selector, within)

const clickButton = (text, within = browser) => clickWhenReady(`.//button[normalize-space()="${text}"]`, within)

const dialogButton = (text) => shown(dialogButtonPath(text))

async function fieldValue(id) {
  return (await browser.$(`#${id}`)).getValue()
}

async function setField(id, text) {
  const field = await browser.$(`#${id}`)
  await field.clearValue()
  if (text) await field.addValue(text)
}

// The variation view's title: "Saved Variations" in the list, the variation's name or "New Variation" in the form.
async function waitForHeading(text) {
  await browser.waitUntil(
    async () => (await (await browser.$('[data-variation-view] h2')).getProperty('textContent'))?.trim() === text,
    { timeoutMsg: `the view's title never became ${text}` },
  )
}

async function card(name) {
  return browser.$(`//*[@data-variation-card][.//h4[normalize-space()="${name}"]]`)
}

// XPath has no escapes: a text with double quotes goes between single ones.
const literal = (text) => (text.includes('"') ? `'${text}'` : `"${text}"`)

async function waitForText(text) {
  await shown(`//*[normalize-space()=${literal(text)}]`)
}

async function waitForNoDialog() {
  await browser.waitUntil(async () => !(await (await browser.$('[role="dialog"]')).isExisting()))
}

describe('variations in the real window', () => {
  it('creates a variation through the dialog and stores it on disk', async () => {
    await waitForText('No variations yet')
    await clickButton('Create Variation')
    await waitForHeading('New Variation')
    await setField('topic', 'cats')
    await clickButton('Save')
    const save = await dialogButton('Save')
    assert.equal(await save.isEnabled(), false)
    await setField('instance-name', 'Cat post')
    await setField('instance-description', 'For the blog')
    await save.click()
    await waitForNoDialog()

    const files = await waitFor(() => (variationFiles().length === 1 ? variationFiles() : null), 'the variation file')
    assert.deepEqual(files, ['cat-post.md'])
    const text = readFileSync(join(folder(), 'cat-post.md'), 'utf8')
    assert.match(text, /^---\nname: "Cat post"\ndescription: "For the blog"\ncreatedAt: "/)
    assert.match(text, /\nsample:\n  topic: "cats"\n  tone: "warm"\n  formal: false\n  due: ""\n---\n/)
    await waitForHeading('Cat post')
    await shown('//button[normalize-space()="Update"]')
  })

  it('reopens it, and Back with a changed value asks to save and saves', async () => {
    await clickButton('Back')
    await (await card('Cat post')).click()
    assert.equal(await fieldValue('topic'), 'cats')
    await setField('topic', 'dogs')
    await clickButton('Back')
    await waitForText('Unsaved Changes')
    await (await dialogButton('Save')).click()
    await waitForText('Saved Variations')
    await waitFor(() => readFileSync(join(folder(), 'cat-post.md'), 'utf8').includes('topic: "dogs"'), 'the saved value')
  })

  it('Reset brings the template defaults back, and Back then asks', async () => {
    await (await card('Cat post')).click()
    await (await browser.$('#formal')).click()
    await clickButton('Reset')
    assert.equal(await fieldValue('topic'), '')
    assert.equal(await (await browser.$('#formal')).getAttribute('aria-checked'), 'false')
    await clickButton('Back')
    await waitForText('Unsaved Changes')
    await (await dialogButton('Discard')).click()
    await waitForText('Saved Variations')
    assert.match(readFileSync(join(folder(), 'cat-post.md'), 'utf8'), /topic: "dogs"/)
  })

  it('copies the finished prompt in edit mode and from a card', async () => {
    await (await card('Cat post')).click()
    await (await browser.$('#formal')).click()
    await clickButton('Copy')
    await shown('//button[normalize-space()="Copied!"]')
    assert.equal(systemClipboard(run.xvfb.display), 'Due : write about dogs in a warm tone.\nDear reader,')
    // The confirmation turns back by itself.
    await shown('//button[normalize-space()="Copy"]')
    await clickButton('Back')
    await (await dialogButton('Discard')).click()
    // A card gets its buttons as the pointer moves over it, which a question still fading out would take.
    await waitForNoDialog()

    const stored = await card('Cat post')
    await stored.moveTo()
    await (await stored.$('[title="Copy to clipboard"]')).click()
    await shown('[title="Copied!"]', stored)
    assert.equal(systemClipboard(run.xvfb.display), 'Due : write about dogs in a warm tone.\nHey there!')
    await waitForHeading('Saved Variations')
  })

  it('deletes from a card only after a yes', async () => {
    const stored = await card('Cat post')
    await stored.moveTo()
    await (await stored.$('[title="Delete variation"]')).click()
    await waitForText('Delete variation "Cat post"?')
    await (await dialogButton('Cancel')).click()
    await waitForNoDialog()
    assert.deepEqual(variationFiles(), ['cat-post.md'])

    await stored.moveTo()
    await (await stored.$('[title="Delete variation"]')).click()
    await (await dialogButton('Delete')).click()
    await waitForText('No variations yet')
    assert.deepEqual(variationFiles(), [])
  })

  it('opens a variation after its template gained an input in the Edit tab', async () => {
    await clickButton('Create Variation')
    await setField('topic', 'owls')
    await clickButton('Save')
    await setField('instance-name', 'Owls')
    await (await dialogButton('Save')).click()
    await waitForNoDialog()
    await clickButton('Back')

    await clickButton('Edit')
    const text = await browser.$('textarea')
    await text.click()
    await browser.keys(['Control', 'End'])
    await text.addValue(' For {{ audience }}.')
    await clickButton('Variations')
    await waitForText('Unsaved Changes')
    await (await dialogButton('Discard')).click()
    await waitForNoDialog()

    const stored = await card('Owls')
    await stored.moveTo()
    await (await stored.$('[title="Copy to clipboard"]')).click()
    await shown('[title="Copied!"]', stored)
    assert.equal(systemClipboard(run.xvfb.display), 'Due : write about owls in a warm tone.\nHey there! For {{ audience }}.')

    await stored.click()
    assert.equal(await fieldValue('audience'), '')
    assert.equal(await fieldValue('topic'), 'owls')
    await clickButton('Back')
    await waitForText('Unsaved Changes')
    await (await dialogButton('Cancel')).click()
    await waitForHeading('Owls')
  })

  it('follows no link of the preview, so the typed values stay', async () => {
    const value = 'see [relative](other.md) or [anchor](#top)'
    await setField('topic', value)
    const address = await browser.execute(() => {
      window.__stays = 'here'
      return location.href
    })
    for (const text of ['relative', 'anchor']) {
      await clickWhenReady(`//*[@data-variation-preview]//a[normalize-space()="${text}"]`)
      // A navigation, had one started, has had time to replace the page.
      await browser.pause(500)
      assert.deepEqual(await browser.execute(() => [window.__stays ?? null, location.href]), ['here', address], text)
      assert.equal(await fieldValue('topic'), value)
    }
    await waitForHeading('Owls')
  })

  it('looks right in both themes', async () => {
    await clickButton('Back')
    await (await dialogButton('Discard')).click()
    await clickButton('New Variation')
    await setField('topic', 'cats')
    await clickButton('Save')
    await setField('instance-name', 'Cats, formal')
    await setField('instance-description', 'A longer description that runs over two lines when the window is narrow enough to wrap it, and is cut after the second line so the card keeps its height.')
    await (await dialogButton('Save')).click()
    await waitForNoDialog()
    await clickButton('Back')
    await screenshotBothThemes(browser, 'variations-list')

    await (await card('Cats, formal')).click()
    await (await browser.$('#formal')).click()
    await (await browser.$('#due')).click()
    await shown('//button[normalize-space()="15"]')
    await screenshotBothThemes(browser, 'variations-edit')
    await browser.keys('Escape')
  })
})
