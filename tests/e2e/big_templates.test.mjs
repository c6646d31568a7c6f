import assert from 'node:assert/strict'
import { readFileSync } from 'node:fs'
import { join } from 'node:path'
import { before, describe, it } from 'node:test'
import { appForTests, clickShown, screenshotBothThemes, shownElement } from './harness.mjs'
import { rowStartingWith } from './sidebar.mjs'

const MiB = 1024 * 1024

// A template file of exactly `bytes` bytes whose inputs have names a JSON object would reorder or drop, and whose body
// is full of what its JSON text escapes: line breaks, quotes and backslashes.
function templateFile(name, bytes) {
  const front =
    `---\nname: "${name}"\ninputs:\n  topic:\n    type: string\n  10:\n    type: string\n    default: "ten"\n` +
    `  __proto__:\n    type: string\n    default: "proto"\n---\n\n`
  const line = 'A "quoted" line about {{ topic }} with a \\ backslash.\n'
  const length = bytes - front.length
  const body = `${line.repeat(Math.ceil(length / line.length)).slice(0, length - 1)}.`
  return { file: front + body, body }
}

const big = { 'one-mb': templateFile('One MB', 1.1 * MiB) }

// Files of exactly the library's limit as the writer lays them out: one of prose, and one whose every byte of text
// JSON escapes the longest way ("\u0001"), which makes its messages six times its size.
const LIMIT = 16 * MiB
function fileAtLimit(name, fill) {
  const front = `---\nname: "${name}"\n---\n\n`
  return front + fill.repeat(Math.ceil((LIMIT - front.length) / fill.length)).slice(0, LIMIT - front.length)
}
const atLimit = {
  prose: fileAtLimit('Prose', 'A plain line of prose about the weekly report. '),
  escapes: fileAtLimit('Escapes', '\x01'),
}

let browser
let library

const run = appForTests(
  {
    library: {
      big: Object.fromEntries(Object.entries(big).map(([id, { file }]) => [id, file])),
      limit: atLimit,
    },
  },
  () => {
    ;({ browser, library } = run)
  },
)

// Opens the template of the row and waits until its text area holds the whole body.
async function open(rowName, body) {
  await clickShown(browser, rowStartingWith(rowName))
  await browser.waitUntil(
    () => browser.execute((length) => document.querySelector('.template-textarea textarea')?.value.length === length, body.length),
    { timeoutMsg: `${rowName} never showed its ${body.length} characters` },
  )
  const ends = await browser.execute(() => {
    const text = document.querySelector('.template-textarea textarea').value
    return [text.slice(0, 60), text.slice(-60)]
  })
  assert.deepEqual(ends, [body.slice(0, 60), body.slice(-60)])
  await shownElement(browser, '[data-input="__proto__"]')
  const names = await browser.execute(() => [...document.querySelectorAll('[data-input]')].map((e) => e.getAttribute('data-input')))
  assert.deepEqual(names, ['topic', '10', '__proto__'])
}

describe('a template of a megabyte, in the real window', () => {
  it('opens a 1.1 MB template with its text and its inputs 10 and __proto__ in order', async () => {
    await clickShown(browser, rowStartingWith('big'))
    await open('One MB', big['one-mb'].body)
    await screenshotBothThemes(browser, 'big-template', { backToLight: true })
  })
})

// Calls a command from the page with the template's text as `content`, made in the page so that nothing of it crosses
// the driver, which would take minutes: the text read from the template with its last character changed to "Z", then
// `extra` added. Answers the command's answer.
function saveFromPage(cmd, templateId, extra = '') {
  return browser.executeAsync(
    (cmd, templateId, extra, done) => {
      const invoke = window.__shell.invoke
      ;(async () => {
        const read = await invoke('get_template', { groupId: 'limit', templateId, withVersion: true })
        const args = {
          groupId: 'limit',
          name: read.name,
          content: `${read.content.slice(0, -1)}Z${extra}`,
          inputs: read.inputs ?? null,
          ...(cmd === 'save_template' ? { templateId, expectedVersion: read.version } : {}),
        }
        return invoke(cmd, args).then((ok) => ({ ok }), (err) => ({ err: String(err) }))
      })().then(done, (error) => done({ failed: String(error) }))
    },
    cmd,
    templateId,
    extra,
  )
}

const fileOf = (folder) => readFileSync(join(library.root, 'limit', folder, 'template.md'), 'latin1')

describe('templates at the size limit, saved and imported from the page', () => {
  before(() => browser.setTimeout({ script: 600000 }))

  it('saves and imports a 16 MiB template of prose byte for byte', async () => {
    const expected = `${atLimit.prose.slice(0, -1)}Z`
    assert.deepEqual((await saveFromPage('save_template', 'prose')).ok?.saved, true)
    assert.deepEqual((await saveFromPage('import_template', 'prose')).ok?.id, 'prose-1')
    for (const folder of ['prose', 'prose-1']) {
      assert.equal(fileOf(folder).length, LIMIT, folder)
      assert.ok(fileOf(folder) === expected, `${folder} differs from the text saved`)
    }
  })

  // Its text is made in the page as it is on disk, so that each request carries one message of 96 MiB.
  const saveEscapes = (extra) =>
    browser.executeAsync(
      (front, length, extra, done) => {
        const content = `${'\x01'.repeat(length - front.length - 1)}Z${extra}`
        window.__shell
          .invoke('save_template', { groupId: 'limit', templateId: 'escapes', name: 'Escapes', content, inputs: null })
          .then((ok) => done({ ok }), (err) => done({ err: String(err) }))
      },
      '---\nname: "Escapes"\n---\n\n',
      LIMIT,
      extra,
    )

  it('saves a 16 MiB template whose every byte escapes the longest way, byte for byte', async () => {
    assert.deepEqual(await saveEscapes(''), { ok: null })
    assert.ok(fileOf('escapes') === `${atLimit.escapes.slice(0, -1)}Z`)
  })

  it("refuses one byte more with the library's own text, and changes nothing", async () => {
    const refusal = { err: 'file larger than the limit of 16777216 bytes' }
    assert.deepEqual(await saveEscapes('x'), refusal)
    assert.deepEqual(await saveFromPage('import_template', 'prose', 'x'), refusal)
    assert.ok(fileOf('escapes') === `${atLimit.escapes.slice(0, -1)}Z`)
  })
})
