import assert from 'node:assert/strict'
import { existsSync, readFileSync, renameSync, rmSync, writeFileSync } from 'node:fs'
import { join } from 'node:path'
import { after, describe, it } from 'node:test'
import { appForTests, clickShown, screenshot, screenshotBothThemes, shownElement, textOf, waitFor, waitForGone } from './harness.mjs'
import { button, dialogButton, dialogTitled } from './selectors.mjs'
import { rowStartingWith as sidebarRow } from './sidebar.mjs'
import { DOGS, POST } from './variation_fixture.mjs'

const MAIL = '---\nname: "Mail"\n---\n\nDear team'
const NOTES = '---\nname: "Notes"\n---\n\nA list'

let browser
let library

const run = appForTests(
  {
    library: {
      work: { mail: MAIL, post: { 'template.md': POST, 'dogs.md': DOGS } },
      home: { notes: NOTES, list: '---\nname: "List"\n---\n\nItems', gone: '---\nname: "Gone"\n---\n\nSoon gone' },
    },
  },
  () => {
    ;({ browser, library } = run)
  },
)

// Where the last test moves the library; the harness removes only the library itself.
after(() => {
  if (library) rmSync(`${library.root}-moved`, { recursive: true, force: true })
})

const file = (...parts) => join(library.root, ...parts)
const read = (...parts) => readFileSync(file(...parts), 'utf8')

const shown = (selector) => shownElement(browser, selector)
const click = (selector) => clickShown(browser, selector)
const textareaValue = () => browser.execute(() => document.querySelector('textarea')?.value ?? null)
const unsaved = () => browser.execute(() => document.querySelector('[data-unsaved]') !== null)

async function openTemplate(group, name) {
  await click(sidebarRow(group))
  await click(sidebarRow(name))
  await browser.waitUntil(async () => (await textareaValue()) !== null)
}

// Types at the end of the text, one key action per character (the driver drops repeated characters in one action).
async function typeAtEnd(text) {
  await browser.execute(() => {
    const area = document.querySelector('textarea')
    area.focus()
    area.setSelectionRange(area.value.length, area.value.length)
  })
  for (const character of text) await browser.keys(character)
  await browser.waitUntil(async () => (await textareaValue()).endsWith(text))
}

// Asked of the question itself: a variation's save dialog beneath it has a Cancel of its own.
async function answerConflict(label) {
  await shown('[data-save-problem="conflict"]')
  await click(`${dialogTitled('File Changed on Disk')}${button(label)}`)
  await waitForGone(browser, '[data-save-problem]')
}

describe('a save never overwrites a change made on disk without asking', () => {
  it('asks about template.md changed while open, and each answer does what it says', async () => {
    await openTemplate('work', 'Mail')
    await typeAtEnd(' mine')
    const theirs = '---\nname: "Mail"\n---\n\nDear team, from the other device\n'
    writeFileSync(file('work', 'mail', 'template.md'), theirs)

    await browser.keys(['Control', 's'])
    const question = await shown('[data-save-problem="conflict"]')
    assert.match(await question.getText(), /The file of the template "Mail" was changed on disk after you opened it/)
    await screenshotBothThemes(browser, 'save-conflict')

    // Cancel: nothing written, the edits and their unsaved state stay.
    await answerConflict('Cancel')
    assert.equal(read('work', 'mail', 'template.md'), theirs)
    assert.equal(await textareaValue(), 'Dear team mine')
    assert.equal(await unsaved(), true)

    // Load from Disk: the other change is shown, the edits are gone at the user's word.
    await browser.keys(['Control', 's'])
    await answerConflict('Load from Disk')
    await browser.waitUntil(async () => (await textareaValue()) === 'Dear team, from the other device')
    assert.equal(await unsaved(), false)
    assert.equal(read('work', 'mail', 'template.md'), theirs)

    // Overwrite: only when chosen, after yet another change elsewhere.
    await typeAtEnd(' again')
    writeFileSync(file('work', 'mail', 'template.md'), '---\nname: "Mail"\n---\n\nA third version\n')
    await browser.keys(['Control', 's'])
    await answerConflict('Overwrite')
    await waitFor(() => read('work', 'mail', 'template.md').includes('from the other device again'), 'the overwrite')
    await browser.waitUntil(async () => !(await unsaved()))

    // The editor now holds the version it wrote: the next save asks nothing.
    await typeAtEnd('!')
    await browser.keys(['Control', 's'])
    await waitFor(() => read('work', 'mail', 'template.md').includes('device again!'), 'the plain save')
    assert.equal(await (await browser.$('[data-save-problem]')).isExisting(), false)
  })

  it('opens a template again after another one failed to open, reading it anew', async () => {
    await openTemplate('home', 'List')
    assert.equal(await textareaValue(), 'Items')
    rmSync(file('home', 'gone', 'template.md'))
    await click(sidebarRow('Gone'))
    assert.match(await (await shown('[data-load-error]')).getText(), /No such file or directory \(os error 2\)/)

    // Changed elsewhere meanwhile: what the editor shows next must come from a fresh read.
    writeFileSync(file('home', 'list', 'template.md'), '---\nname: "List"\n---\n\nItems, read again')
    await click(sidebarRow('List'))
    await browser.waitUntil(async () => (await textareaValue()) === 'Items, read again', {
      timeoutMsg: 'the editor never showed List as read again',
    })
    assert.equal((await textOf(browser, 'main nav')).replace(/\s+/g, ' '), 'home / List')
    assert.equal(await (await browser.$('[data-load-error]')).isExisting(), false)
  })

  it('asks about a variation file changed while open', async () => {
    await openTemplate('work', 'Post')
    await click(button('Variations'))
    await click('//*[@data-variation-card][.//h4[normalize-space()="Dogs"]]')
    const topic = () => shown('#topic')
    const edit = async (text) => {
      await (await topic()).clearValue()
      await (await topic()).addValue(text)
    }
    const update = async () => {
      await click(button('Update'))
      await click(`${dialogTitled('Update Variation')}${button('Update')}`)
    }
    const dogs = () => read('work', 'post', 'dogs.md')
    const theirs = DOGS.replace('topic: "dogs"', 'topic: "wolves"')

    await edit('cats')
    writeFileSync(file('work', 'post', 'dogs.md'), theirs)
    await update()
    await answerConflict('Cancel')
    assert.equal(dogs(), theirs)
    // The save dialog stays open with the form as typed.
    await click(`${dialogTitled('Update Variation')}${button('Cancel')}`)
    assert.equal(await (await topic()).getValue(), 'cats')

    await update()
    await answerConflict('Overwrite')
    await waitFor(() => dogs().includes('topic: "cats"'), 'the overwritten variation')
    assert.match(dogs(), /createdAt: "2025-01-01T00:00:00.000Z"/)
    await waitForGone(browser, '[role="dialog"]')

    writeFileSync(file('work', 'post', 'dogs.md'), theirs)
    await edit('owls')
    await update()
    await answerConflict('Load from Disk')
    await browser.waitUntil(async () => (await (await topic()).getValue()) === 'wolves')
    assert.equal(dogs(), theirs)
  })

  it('reports a library folder removed while a template is open, and writes nothing anywhere', async () => {
    await click(button('Back'))
    await click(button('Edit'))
    await openTemplate('home', 'Notes')
    await typeAtEnd(' and more')
    renameSync(library.root, `${library.root}-moved`)

    await browser.keys(['Control', 's'])
    const failure = await shown('[data-save-problem="failure"]')
    assert.match(await failure.getText(), /Could not save the template "Notes": No such file or directory \(os error 2\)/)
    await screenshotBothThemes(browser, 'save-failure')
    await click(dialogButton('OK'))
    await waitForGone(browser, '[data-save-problem]')
    assert.equal(await textareaValue(), 'A list and more')
    assert.equal(await unsaved(), true)
    assert.equal(existsSync(library.root), false)
    assert.equal(readFileSync(join(`${library.root}-moved`, 'home', 'notes', 'template.md'), 'utf8'), NOTES)

    // Opening another template of the vanished library says why it cannot.
    await click(sidebarRow('List'))
    await click(dialogButton('Discard'))
    const message = await shown('[data-load-error]')
    assert.match(await message.getText(), /No such file or directory \(os error 2\)/)
    await screenshot(browser, 'template-load-error-dark')
    assert.equal(existsSync(library.root), false)
  })
})
