// Choosing templates in the sidebar: an untouched new variation left behind is no unsaved work, and a template that
// could not be opened is read again when its row is chosen again.
import assert from 'node:assert/strict'
import { renameSync } from 'node:fs'
import { join } from 'node:path'
import { describe, it } from 'node:test'
import { appForTests, clickShown, shownElement, textOf, waitForText } from './harness.mjs'
import { button } from './selectors.mjs'
import { row } from './sidebar.mjs'

const template = (name, topic) =>
  `---\nname: "${name}"\ninputs:\n  topic:\n    type: "string"\n    default: "${topic}"\n---\n\n${name} is about {{ topic }}`

let browser

const run = appForTests({ library: { pets: { alpha: template('Alpha', 'cats'), beta: template('Beta', 'dogs') } } }, async () => {
  browser = run.browser
  await (await shownElement(browser, '//button[.//*[normalize-space()="pets"]]')).click()
})

const chooseTemplate = async (name) => (await row(browser, 'templates', name)).click()
const editorText = () => browser.execute(() => document.querySelector('main textarea')?.value ?? null)
const dialogShown = () => browser.execute(() => document.querySelector('[role="dialog"]') !== null)

async function waitForEditor(name) {
  await browser.waitUntil(async () => (await editorText())?.startsWith(`${name} is about`), {
    timeoutMsg: `the editor never showed ${name}`,
  })
}

describe('an untouched new variation', () => {
  it('asks nothing when the Edit tab is chosen after another template', async () => {
    await chooseTemplate('Alpha')
    await waitForEditor('Alpha')
    await clickShown(browser, button('Variations'))
    await clickShown(browser, button('New Variation'))
    await waitForText(browser, '[data-variation-preview]', 'Alpha is about cats')

    await chooseTemplate('Beta')
    assert.equal(await dialogShown(), false)
    // The form closes once Beta's list has arrived; the question came after that.
    await shownElement(browser, '//button[normalize-space()="New Variation"]')
    await clickShown(browser, button('Edit'))
    await waitForEditor('Beta')
    assert.equal(await dialogShown(), false)
  })
})

describe('a template whose folder was away', () => {
  it('opens once the folder is back and its row is chosen again', async () => {
    const folder = join(run.library.root, 'pets', 'alpha')
    const away = join(run.library.root, '.away')
    renameSync(folder, away)
    await chooseTemplate('Alpha')
    await waitForText(browser, '[data-load-error]', 'No such file or directory (os error 2)')

    renameSync(away, folder)
    await chooseTemplate('Alpha')
    await waitForEditor('Alpha')
    assert.equal(await textOf(browser, '[data-load-error]'), '')
  })
})
