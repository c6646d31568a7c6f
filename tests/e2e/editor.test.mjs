import assert from 'node:assert/strict'
import { execFileSync } from 'node:child_process'
import { createServer } from 'node:http'
import { readFileSync } from 'node:fs'
import { join } from 'node:path'
import { after, describe, it } from 'node:test'
import { appForTests, resizeWindow, screenshot, screenshotBothThemes, setTheme, waitForGone } from './harness.mjs'
import { rowStartingWith } from './sidebar.mjs'

// Requests that the hostile template might cause land here, and are counted.
const probeRequests = []
const probeServer = createServer((request, response) => {
  probeRequests.push(request.url)
  response.end('')
})

const demo = `---
name: "Demo"
inputs:
  unused:
    type: string
---

# Demo

Write about {{ topic }} for {{ audience }}.

{% if formal %}
Use a formal tone.
{% else %}
Be casual.
{% endif %}

\`\`\`js
const subject = "{{ topic }}"
\`\`\`
`

function hostileCorpus(origin) {
  return `---
name: "Hostile"
---

<script>window.__pwned = 'script'</script>
<img src="${origin}/img" onerror="window.__pwned = 'onerror'">
[js link](javascript:window.__pwned='js-link')
<a href="JaVaScRiPt:window.__pwned='js-html'">js html</a>
<a href="data:text/html,<script>window.__pwned='data'</script>">data link</a>
<svg onload="window.__pwned = 'svg'"><image href="${origin}/svg"/></svg>
<iframe src="${origin}/iframe"></iframe>
<style>@import url(${origin}/style); body { display: none }</style>
<p style="background: url(${origin}/inline)">styled</p>
<form action="${origin}/form"><input autofocus onfocus="window.__pwned = 'form'"></form>
<div><p><b onmouseover="window.__pwned = 'nested'">nested</b><iframe><script>window.__pwned = 'inner'</script></iframe></p></div>
<a href="{{ x }}&quot;><img src=${origin}/attribute onerror=window.__pwned='attribute'>">attribute</a>
<img src=x onerror=window.__pwned='broken'//<a href="javascript:x">broken
![image](${origin}/markdown-image)
<meta http-equiv="refresh" content="0;url=${origin}/refresh">
<link rel="stylesheet" href="${origin}/link">
<object data="${origin}/object"></object>
<video src="${origin}/video" autoplay></video>
<base href="${origin}/">

end of corpus
`
}

// Markup that would restyle the window with the page's own utility classes, one trick a line.
const coverTricks = [
  '<a href="https://attacker.example/" class="fixed inset-0 z-50 bg-background text-4xl">cover link</a>',
  '<span class="fixed inset-0 z-50 bg-background">own classes only</span>',
  '<span class="variant-filled fixed inset-0 z-50">a preview class among own ones</span>',
  '<mark class="absolute -left-[100vw] -top-[100vh] h-screen w-screen">absolute mark</mark>',
  '<p class="fixed bottom-0 right-0 z-50 text-4xl">fixed paragraph</p>',
  '<strong class="sticky top-0 -translate-y-[50vh] scale-[20]">transformed</strong>',
  '<em class="-ml-[100vw] block">negative margin</em>',
  '<span style="position: fixed; inset: 0; z-index: 99">inline style</span>',
  '<div class="fixed inset-0 z-50">a div</div>',
  '<span data-state="open" data-side="top" class="if-tag">data attributes</span>',
]
const cover = `---\nname: "Cover"\n---\n\n${coverTricks.join('\n\n')}\n\nend of tricks\n`

let session

const run = appForTests(
  async () => {
    await new Promise((resolve) => probeServer.listen(0, '127.0.0.1', resolve))
    const origin = `http://127.0.0.1:${probeServer.address().port}`
    return {
      library: {
        work: {
          demo,
          scratch: '---\nname: "Scratch"\n---\n\nword\n',
          other: '---\nname: "Other"\n---\n\nOther text\n',
          hostile: hostileCorpus(origin),
          cover,
          links: '---\nname: "Links"\n---\n\nSee [relative](other.md) and [anchor](#top).\n',
        },
      },
    }
  },
  () => {
    ;({ session } = run)
  },
)

after(() => probeServer.close())

// The editor holds the body as the library reads it: after the front matter, trimmed.
const demoBody = demo.slice(demo.indexOf('# Demo')).trimEnd()
const templateFile = (id) => readFileSync(join(run.library.root, 'work', id, 'template.md'), 'utf8')

async function sidebarRow(name) {
  const row = await session.browser.$(rowStartingWith(name))
  await row.waitForClickable()
  return row
}

async function openTemplate(name) {
  const { browser } = session
  if (!(await (await browser.$(`//button[@aria-selected="true"][starts-with(normalize-space(.), "work")]`)).isExisting()))
    await (await sidebarRow('work')).click()
  await (await sidebarRow(name)).click()
}

// Answers the unsaved-changes question.
async function answer(label) {
  const button = await session.browser.$(`//div[@role="dialog"]//button[normalize-space(.)="${label}"]`)
  await button.waitForClickable()
  await button.click()
  await waitForGone(session.browser, '[role="dialog"]')
}

// One key action per character: WebKit's driver drops the second of two equal characters sent in one action.
async function typeKeys(text) {
  for (const character of text) await session.browser.keys(character)
}

async function waitForText(expected) {
  let last
  await session.browser.waitUntil(async () => (last = await textareaValue()) === expected, {
    timeoutMsg: 'the text area never held the expected text',
  }).catch(() => assert.equal(last, expected))
}

const textareaValue = () => session.browser.execute(() => document.querySelector('textarea')?.value ?? null)
const selection = () =>
  session.browser.execute(() => {
    const area = document.querySelector('textarea')
    return [area.selectionStart, area.selectionEnd]
  })
const select = (start, end) =>
  session.browser.execute(
    (start, end) => {
      const area = document.querySelector('textarea')
      area.focus()
      area.setSelectionRange(start, end)
    },
    start,
    end,
  )
const settle = () => session.browser.execute(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))))
const inputNames = () =>
  session.browser.execute(() => [...document.querySelectorAll('[data-input]')].map((item) => item.dataset.input))

describe('the template editor in the real window', () => {
  it('opens a template, defines its inputs and lets the overlay and preview follow the typing', async () => {
    const { browser } = session
    await openTemplate('Demo')
    await waitForText(demoBody)
    assert.deepEqual(await inputNames(), ['unused', 'topic', 'audience', 'formal'])
    assert.equal(await (await browser.$('[data-unsaved]')).getText(), 'Unsaved')
    const unused = await browser.$('[data-input="unused"]')
    assert.match(await unused.getText(), /Not used in template/)
    assert.doesNotMatch(await (await browser.$('[data-input="formal"]')).getText(), /Not used in template/)

    // The highlighting and the preview draw once the text area has been painted.
    const previewMarks = () =>
      browser.execute(() =>
        [...document.querySelectorAll('[data-preview] mark')].map((mark) => `${mark.className}=${mark.textContent}`),
      )
    await browser.waitUntil(async () => (await previewMarks()).length === 6, { timeoutMsg: 'the preview never drew' })
      .catch(() => {})
    await browser.waitUntil(
      () => browser.execute(() => document.querySelector('.template-textarea-overlay .placeholder-highlight') !== null),
      { timeoutMsg: 'the overlay never drew' },
    )
    const marks = await previewMarks()
    assert.deepEqual(marks, [
      'placeholder-in-preview={{ topic }}',
      'placeholder-in-preview={{ audience }}',
      'conditional-tag if-tag={% if formal %}',
      'conditional-tag else-tag={% else %}',
      'conditional-tag endif-tag={% endif %}',
      'placeholder-in-preview={{ topic }}',
    ])

    await screenshotBothThemes(browser, 'editor')

    // Typing at the end: the overlay, the preview and the inputs follow each key.
    const length = (await textareaValue()).length
    await select(length, length)
    await typeKeys('{{ tone }}')
    await waitForText(`${demoBody}{{ tone }}`)
    // The preview follows from the markdown worker, a frame or more after the text.
    await browser.waitUntil(
      () => browser.execute(() => document.querySelector('[data-preview]').textContent.trimEnd().endsWith('{{ tone }}')),
      { timeoutMsg: 'the preview never followed the typing' },
    )
    const shown = await browser.execute(() => ({
      overlay: [...document.querySelectorAll('.template-textarea-overlay .placeholder-highlight')].map((span) => span.textContent),
      preview: document.querySelector('[data-preview]').textContent.trimEnd().endsWith('{{ tone }}'),
      scrolledAlike: document.querySelector('textarea').scrollTop === document.querySelector('.template-textarea-overlay').scrollTop,
    }))
    assert.deepEqual(shown, {
      overlay: ['{{ topic }}', '{{ audience }}', '{{ topic }}', '{{ tone }}'],
      preview: true,
      scrolledAlike: true,
    })
    // Each complete name on the way was defined, as the user typed it letter by letter.
    assert.deepEqual(await inputNames(), ['unused', 'topic', 'audience', 'formal', 'tone'])

    // The overlay draws each line as its own block; they must wrap into the text area's lines, down to the last.
    const wrapping = await browser.execute(() => {
      const long = `${'wrap me '.repeat(30)}{{ topic }}${'x'.repeat(150)} {{ tone }}`
      const lines = [long, '', '  indented\ttab', '{{\n topic \n}} over lines', '', '', 'trailing space   ']
      const area = document.querySelector('textarea')
      area.value = `${Array(6).fill(lines.join('\n')).join('\n')}\n`
      area.dispatchEvent(new InputEvent('input', { bubbles: true }))
      return new Promise((resolve) =>
        requestAnimationFrame(() => {
          area.scrollTop = area.scrollHeight
          area.dispatchEvent(new Event('scroll'))
          requestAnimationFrame(() => {
            const overlay = document.querySelector('.template-textarea-overlay')
            resolve({
              tall: area.scrollHeight > 2 * area.clientHeight,
              heights: overlay.scrollHeight - area.scrollHeight,
              scrolled: [overlay.scrollTop, area.scrollTop],
            })
          })
        }),
      )
    })
    assert.equal(wrapping.tall, true)
    assert.equal(wrapping.heights, 0)
    assert.equal(wrapping.scrolled[0], wrapping.scrolled[1])
  })

  it("lays every line of the overlay exactly over the text area's line", async () => {
    const { browser } = session
    // The text area draws its own text inside, out of reach of the page; a mirror, a plain block with the text area's
    // computed font, spacing, wrapping and content width, lays the same text out as the text area does. Each visual
    // line's last letter is measured in the mirror and in the overlay with a Range, from each one's content corner.
    const lines = await browser.execute(() => {
      const placeholders = '{{ topic }} and {{ audience }} then {{ tone }} or {{ x }}'
      const text = [
        `${placeholders} end`,
        `${'{{ a }} '.repeat(12)}${'near the wrap '.repeat(8)}`,
        `${'word '.repeat(20)}{{ topic }}${'y'.repeat(120)} {{ tone }} last`,
        '\tone\t{{ topic }}\ttwo\t\tthree',
        'before {{\n  topic\n}} after the break {{ tone }} end',
      ].join('\n')
      const area = document.querySelector('textarea')
      const overlay = document.querySelector('.template-textarea-overlay')
      area.value = text
      area.dispatchEvent(new InputEvent('input', { bubbles: true }))

      const style = getComputedStyle(area)
      const mirror = document.createElement('div')
      for (const name of [
        'box-sizing', 'font-family', 'font-size', 'font-weight', 'font-style', 'line-height', 'letter-spacing',
        'word-spacing', 'tab-size', 'text-indent', 'text-transform', 'white-space', 'overflow-wrap', 'word-break',
        'padding-top', 'padding-right', 'padding-bottom', 'padding-left',
        'border-top-width', 'border-right-width', 'border-bottom-width', 'border-left-width',
      ])
        mirror.style.setProperty(name, style.getPropertyValue(name))
      const px = (name) => parseFloat(style.getPropertyValue(name))
      // The content width: the text area's inner width less its scroll bar and padding.
      mirror.style.boxSizing = 'content-box'
      mirror.style.borderStyle = 'solid'
      mirror.style.width = `${area.clientWidth - px('padding-left') - px('padding-right')}px`
      Object.assign(mirror.style, { position: 'absolute', left: '0', top: '0', visibility: 'hidden' })
      mirror.textContent = text
      document.body.append(mirror)

      return new Promise((resolve) =>
        requestAnimationFrame(() => {
          const origin = (element) => {
            const box = element.getBoundingClientRect()
            const css = getComputedStyle(element)
            // Scrolled content counts from the top of the text, not of the view.
            return {
              x: box.left + parseFloat(css.borderLeftWidth) + parseFloat(css.paddingLeft) - element.scrollLeft,
              y: box.top + parseFloat(css.borderTopWidth) + parseFloat(css.paddingTop) - element.scrollTop,
            }
          }
          // The letter at each index of the text, as (text node, offset) inside an element.
          const letters = (element) => {
            const found = []
            const walker = document.createTreeWalker(element, NodeFilter.SHOW_TEXT)
            for (let node = walker.nextNode(); node; node = walker.nextNode())
              for (let offset = 0; offset < node.length; offset++) found.push([node, offset])
            return found.slice(0, text.length)
          }
          const box = (origin, [node, offset]) => {
            const range = document.createRange()
            range.setStart(node, offset)
            range.setEnd(node, offset + 1)
            const rect = [...range.getClientRects()].at(-1)
            return { right: rect.right - origin.x, top: rect.top - origin.y }
          }
          const mirrorLetters = letters(mirror)
          const overlayLetters = letters(overlay)
          const mirrorOrigin = origin(mirror)
          const overlayOrigin = origin(overlay)
          // The last letter of each visual line of the mirror: the last non-space index before the top changes.
          const last = new Map()
          for (let index = 0; index < text.length; index++) {
            if (/\s/.test(text[index])) continue
            last.set(Math.round(box(mirrorOrigin, mirrorLetters[index]).top), index)
          }
          const measured = [...last.values()].map((index) => ({
            index,
            letter: text[index],
            mirror: box(mirrorOrigin, mirrorLetters[index]),
            overlay: box(overlayOrigin, overlayLetters[index]),
          }))
          mirror.remove()
          resolve({ measured, overlayText: overlayLetters.map(([node, offset]) => node.data[offset]).join('') === text })
        }),
      )
    })
    assert.equal(lines.overlayText, true)
    // Several placeholders on one line, a wrap near placeholders, a long wrapped word, tabs, a placeholder over lines.
    assert.ok(lines.measured.length >= 10, `only ${lines.measured.length} lines measured`)
    for (const { index, letter, mirror, overlay } of lines.measured) {
      const where = `letter ${JSON.stringify(letter)} at ${index}: overlay ${JSON.stringify(overlay)}, text area ${JSON.stringify(mirror)}`
      assert.ok(Math.abs(overlay.right - mirror.right) <= 1 && Math.abs(overlay.top - mirror.top) <= 1, where)
    }

    // The text area's own pixels as a second witness: the rightmost ink of each visible line, drawn once by the text
    // area in black and once by the overlay in black without its highlight backgrounds.
    await setTheme(browser, 'light')
    const view = await browser.execute(() => {
      const area = document.querySelector('textarea')
      const box = area.getBoundingClientRect()
      const css = getComputedStyle(area)
      const inset = (side) => parseFloat(css.getPropertyValue(`border-${side}-width`)) + parseFloat(css.getPropertyValue(`padding-${side}`))
      area.scrollTop = 0
      area.dispatchEvent(new Event('scroll'))
      area.blur()
      const ink = document.createElement('style')
      ink.id = 'ink'
      ink.textContent = '.template-textarea-overlay, .template-textarea-overlay .placeholder-highlight { color: #000; background: transparent }'
      document.head.append(ink)
      return {
        left: Math.ceil(box.left + inset('left')),
        top: Math.ceil(box.top + inset('top')),
        width: Math.floor(area.clientWidth - parseFloat(css.paddingLeft) - parseFloat(css.paddingRight)),
        height: Math.floor(area.clientHeight - parseFloat(css.paddingTop) - parseFloat(css.paddingBottom)),
        line: parseFloat(css.lineHeight),
      }
    })
    const rightmostInk = async (drawnByTextArea) => {
      await browser.execute((drawnByTextArea) => {
        document.querySelector('textarea').style.color = drawnByTextArea ? '#000' : ''
        document.querySelector('.template-textarea-overlay').style.visibility = drawnByTextArea ? 'hidden' : ''
        return new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)))
      }, drawnByTextArea)
      const png = Buffer.from(await browser.takeScreenshot(), 'base64')
      const width = Number(execFileSync('identify', ['-format', '%w', 'png:-'], { input: png, encoding: 'utf8' }))
      const rgb = execFileSync('stream', ['-map', 'rgb', '-storage-type', 'char', 'png:-', '-'], { input: png, maxBuffer: 1 << 28 })
      const rights = []
      for (let top = view.top; top + view.line <= view.top + view.height; top += view.line) {
        let right = -1
        for (let y = Math.round(top); y < Math.round(top + view.line); y++)
          for (let x = view.left; x < view.left + view.width; x++) {
            const at = (y * width + x) * 3
            if (rgb[at] + rgb[at + 1] + rgb[at + 2] < 600) right = Math.max(right, x - view.left)
          }
        rights.push(right)
      }
      return rights
    }
    const byTextArea = await rightmostInk(true)
    const byOverlay = await rightmostInk(false)
    await browser.execute(() => document.getElementById('ink').remove())
    assert.ok(byTextArea.filter((right) => right > 0).length >= 5, `too few lines drawn: ${byTextArea}`)
    assert.ok(byTextArea.every((right, line) => Math.abs(right - byOverlay[line]) <= 1), `text area ${byTextArea}, overlay ${byOverlay}`)
  })

  it('formats from each toolbar button and each shortcut with Control', async () => {
    const { browser } = session
    // The demo is left with unsaved typing.
    await openTemplate('Scratch')
    await answer('Discard')
    await waitForText('word')
    const steps = [
      ['Bold (Ctrl+B)', [0, 4], '**word**', [8, 8]],
      ['Italic (Ctrl+I)', [2, 6], '***word***', [8, 8]],
      ['Heading', [0, 0], '#***word***', [1, 1]],
      ['Inline Code', [11, 11], '#***word***`code`', [12, 16]],
      ['Code Block', [12, 16], '#***word***````\ncode\n````', [24, 24]],
      ['Link', [0, 0], '[link text](url)#***word***````\ncode\n````', [12, 15]],
      ['Bullet List', [34, 34], '[link text](url)#***word***````\n- code\n````', [36, 36]],
      ['Quote', [0, 0], '> [link text](url)#***word***````\n- code\n````', [2, 2]],
    ]
    for (const [title, [start, end], text, after] of steps) {
      await select(start, end)
      await (await browser.$(`button[title="${title}"]`)).click()
      await waitForText(text)
      await settle()
      assert.deepEqual(await selection(), after, title)
    }

    await browser.execute(() => {
      const area = document.querySelector('textarea')
      area.value = ''
      area.dispatchEvent(new Event('input'))
    })
    await waitForText('')
    await browser.keys(['Control', 'b'])
    await waitForText('**bold text**')
    // The editor selects the placeholder words once the new text is rendered; Control+I must wrap them.
    await browser.waitUntil(async () => JSON.stringify(await selection()) === '[2,11]', {
      timeoutMsg: 'the bold placeholder was never selected',
    })
    await browser.keys(['Control', 'i'])
    await waitForText('***bold text***')
    // With Shift the keys are upper case and do nothing.
    await browser.keys(['Control', 'Shift', 'b'])
    await browser.keys(['Control', 'Shift', 's'])
    await settle()
    assert.equal(await textareaValue(), '***bold text***')

    const panelShown = () => browser.$('#new-input-name').isExisting()
    const previewShown = () => browser.$('[data-preview]').isExisting()
    await browser.execute(() => document.activeElement.blur())
    await browser.keys(['Control', 'i'])
    await browser.waitUntil(async () => !(await panelShown()))
    await browser.keys(['Control', 'p'])
    await browser.waitUntil(async () => !(await previewShown()))
    await (await browser.$('[data-action="inputs"]')).click()
    await (await browser.$('[data-action="preview"]')).click()
    assert.equal(await panelShown(), true)
    assert.equal(await previewShown(), true)
    assert.equal(templateFile('scratch'), '---\nname: "Scratch"\n---\n\nword\n')

    await browser.keys(['Control', 's'])
    await browser.waitUntil(async () => !(await (await browser.$('[data-unsaved]')).isExisting()))
    assert.equal(templateFile('scratch'), '---\nname: "Scratch"\n---\n\n***bold text***')
  })

  it('adds and types inputs and saves them in order of first use', async () => {
    const { browser } = session
    await openTemplate('Demo')
    const body = demoBody
    await waitForText(body)
    const field = await browser.$('#new-input-name')
    await field.setValue('  extra name! ')
    await browser.keys('Enter')
    await browser.waitUntil(async () => (await inputNames()).includes('extra_name'))
    assert.equal(await field.getValue(), '')

    await (await browser.$('[data-input="topic"] button[data-type="enum"]')).click()
    await (await browser.$('[data-input="topic"] [data-field="options"]')).setValue('rivers, lakes,')
    await (await browser.$('[data-input="topic"] [data-field="default"]')).setValue('rivers')
    await (await browser.$('[data-input="formal"] button[data-type="boolean"]')).click()
    await (await browser.$('[data-input="formal"] [data-field="default"]')).setValue('TRUE')
    await (await browser.$('[data-input="audience"] button[data-type="number"]')).click()
    await (await browser.$('[data-input="audience"] [data-field="default"]')).setValue('12abc')
    // The unused input goes; the panel keeps the others in their order.
    await (await browser.$('[data-input="unused"] button[title="Remove input"]')).click()
    await browser.waitUntil(async () => !(await inputNames()).includes('unused'))

    // The new input goes in at the caret, in front of the first placeholder, so it comes first on disk.
    const at = body.indexOf('{{ topic }}')
    await select(at, at)
    await (await browser.$('[data-input="extra_name"] button[title="Insert placeholder"]')).click()
    await waitForText(body.slice(0, at) + '{{ extra_name }}' + body.slice(at))
    await browser.keys(['Control', 's'])
    await browser.waitUntil(async () => !(await (await browser.$('[data-unsaved]')).isExisting()))
    assert.equal(
      templateFile('demo'),
      `---
name: "Demo"
inputs:
  extra_name:
    type: string
    default: ""
  topic:
    type: enum
    default: "rivers"
    description: ""
    options: ["rivers","lakes"]
  audience:
    type: number
    default: 12
    description: ""
  formal:
    type: boolean
    default: true
    description: ""
---

${body.slice(0, at)}{{ extra_name }}${body.slice(at)}`,
    )
    assert.deepEqual(await inputNames(), ['topic', 'audience', 'formal', 'extra_name'])

    await (await browser.$('[data-action="inputs"]')).click()
    await (await browser.$('[data-preview]')).moveTo()
    await setTheme(browser, 'dark')
    await screenshot(browser, 'editor-preview-only-dark')
    await (await browser.$('[data-action="inputs"]')).click()
  })

  it('asks before leaving unsaved work and takes each of the three answers', async () => {
    const { browser } = session
    await openTemplate('Other')
    await waitForText('Other text')
    const edit = async (text) => {
      await select(0, 0)
      await typeKeys(text)
    }

    await edit('A')
    await (await sidebarRow('Scratch')).click()
    await answer('Cancel')
    assert.equal(await textareaValue(), 'AOther text')

    await (await sidebarRow('Scratch')).click()
    await answer('Discard')
    await waitForText('***bold text***')
    assert.equal(templateFile('other'), '---\nname: "Other"\n---\n\nOther text\n')

    await openTemplate('Other')
    await waitForText('Other text')
    await edit('B')
    await (await sidebarRow('Scratch')).click()
    await answer('Save')
    await waitForText('***bold text***')
    assert.equal(templateFile('other'), '---\nname: "Other"\n---\n\nBOther text')

  })

  it('follows no link of the preview, so the edits stay', async () => {
    const { browser } = session
    const body = 'See [relative](other.md) and [anchor](#top).'
    await openTemplate('Links')
    await waitForText(body)
    await select(0, 0)
    await typeKeys('Z')
    await waitForText(`Z${body}`)
    const address = await browser.execute(() => {
      window.__stays = 'here'
      return location.href
    })
    for (const text of ['relative', 'anchor']) {
      await (await browser.$(`//*[@data-preview]//a[normalize-space()="${text}"]`)).click()
      // A navigation, had one started, has had time to replace the page.
      await settle()
      await browser.pause(500)
      assert.deepEqual(await browser.execute(() => [window.__stays ?? null, location.href]), ['here', address], text)
      assert.equal(await textareaValue(), `Z${body}`)
      assert.ok(await (await browser.$('[data-unsaved]')).isExisting())
    }
    await (await sidebarRow('Other')).click()
    await answer('Discard')
  })

  it('shows a hostile template inert: no script runs, nothing loads, nothing navigates', async () => {
    const { browser } = session
    const before = await browser.execute(() => {
      window.__probe = 'still here'
      return { href: location.href, resources: performance.getEntriesByType('resource').length }
    })
    await openTemplate('Hostile')
    await browser.waitUntil(async () =>
      browser.execute(() => document.querySelector('[data-preview]')?.textContent.includes('end of corpus')),
    )
    // Give loads and handlers a moment to happen if anything slipped through.
    await (await browser.$('[data-preview]')).moveTo()
    await new Promise((resolve) => setTimeout(resolve, 1500))
    const state = await browser.execute(() => {
      const preview = document.querySelector('[data-preview]')
      const allowed = new Set(['P', 'BR', 'STRONG', 'EM', 'CODE', 'PRE', 'BLOCKQUOTE', 'UL', 'OL', 'LI', 'A', 'H1', 'H2', 'H3', 'H4', 'H5', 'H6', 'SPAN', 'MARK'])
      const overlay = document.querySelector('.template-textarea-overlay')
      return {
        pwned: window.__pwned ?? null,
        probe: window.__probe,
        href: location.href,
        resources: performance.getEntriesByType('resource').map((entry) => entry.name),
        foreignElements: [...preview.querySelectorAll('*')].filter((element) => !allowed.has(element.tagName)).map((element) => element.tagName),
        attributes: [...preview.querySelectorAll('*')].flatMap((element) => [...element.attributes].map((attribute) => attribute.name)).filter((name) => name !== 'href' && name !== 'class'),
        hrefs: [...preview.querySelectorAll('a')].map((link) => link.getAttribute('href')),
        overlayBlocks: [...overlay.querySelectorAll(':scope > div, :scope > div > div')].map((element) => `${element.tagName}:${element.attributes.length}`),
        overlayElements: [...overlay.querySelectorAll(':scope > div > div *')].map((element) => `${element.tagName}.${element.className}`),
      }
    })
    assert.equal(state.pwned, null)
    assert.equal(state.probe, 'still here')
    assert.equal(state.href, before.href)
    assert.deepEqual(state.foreignElements, [])
    assert.deepEqual(state.attributes, [])
    // A link whose address was unsafe is left without one.
    assert.deepEqual(state.hrefs.filter((href) => href !== null && /^\s*(javascript|data):/i.test(href)), [])
    // The overlay holds plain chunks of plain line blocks and, inside the blocks, highlights only.
    assert.deepEqual(new Set(state.overlayBlocks), new Set(['DIV:0']))
    assert.deepEqual(new Set(state.overlayElements), new Set(['SPAN.placeholder-highlight']))
    assert.deepEqual(state.resources.filter((name) => name.startsWith('http://127.0.0.1')), [])
    assert.deepEqual(probeRequests, [])
  })

  it("keeps whatever a template's markup draws inside the preview", async () => {
    const { browser } = session
    // The template before this one got an automatic definition for its placeholder, so leaving it asks.
    await openTemplate('Cover')
    await browser.waitUntil(async () =>
      browser.execute(() => document.querySelector('[role="dialog"]') !== null || document.querySelector('[data-preview]')?.textContent.includes('end of tricks')),
    )
    if (await (await browser.$('[role="dialog"]')).isExisting()) await answer('Discard')
    await browser.waitUntil(async () =>
      browser.execute(() => document.querySelector('[data-preview]')?.textContent.includes('end of tricks')),
    )
    await settle()
    const state = await browser.execute(() => {
      const preview = document.querySelector('[data-preview]')
      const frame = preview.parentElement
      const box = frame.getBoundingClientRect()
      // The box's scrolled content runs from its top (less what is scrolled away) down its whole scroll height.
      const top = box.top - frame.scrollTop
      const bottom = top + frame.scrollHeight
      const name = (element) => `${element.tagName}.${element.className}:${element.textContent.slice(0, 20)}`
      const elements = [...preview.querySelectorAll('*')]
      const outside = elements.filter((element) => {
        const rect = element.getBoundingClientRect()
        return rect.left < box.left - 1 || rect.right > box.right + 1 || rect.top < top - 1 || rect.bottom > bottom + 1
      })
      // Points of the window outside the preview: the corners, the top's middle, the sidebar.
      const points = [[2, 2], [innerWidth - 3, 2], [2, innerHeight - 3], [innerWidth - 3, innerHeight - 3],
        [innerWidth / 2, 4], [Math.max(2, box.left - 40), innerHeight / 2]]
      return {
        outside: outside.map(name),
        positioned: elements.filter((element) => getComputedStyle(element).position !== 'static').map(name),
        covered: points
          .filter(([x, y]) => x < box.left || x > box.right || y < box.top || y > box.bottom)
          .filter(([x, y]) => preview.contains(document.elementFromPoint(x, y)))
          .map(String),
        classes: [...new Set(elements.flatMap((element) => [...element.classList]))].sort(),
        dataAttributes: elements.flatMap((element) => element.getAttributeNames().filter((n) => n.startsWith('data-'))),
      }
    })
    assert.deepEqual(state.outside, [])
    assert.deepEqual(state.positioned, [])
    assert.deepEqual(state.covered, [])
    assert.deepEqual(state.classes, ['if-tag', 'variant-filled'])
    assert.deepEqual(state.dataAttributes, [])
    await screenshotBothThemes(browser, 'editor-cover')
  })

  // The mark comes with the first keystroke and goes with the save; the text under the caret must not move for it.
  it('keeps the text area in place while the unsaved mark comes and goes, at the opening size and the smallest', async () => {
    const { browser } = session
    const layout = () =>
      browser.execute(() => {
        const { x, y, width, height } = document.querySelector('textarea').getBoundingClientRect()
        const buttons = document.querySelectorAll('div:has(> div > [data-action="save"]) button')
        // The row's controls are centred on its middle line.
        const rows = new Set([...buttons].map((b) => Math.round(b.getBoundingClientRect().y + b.getBoundingClientRect().height / 2)))
        return { textArea: { x, y, width, height }, toolbarRows: rows.size }
      })
    const unsaved = () => browser.execute(() => document.querySelector('[data-unsaved]') !== null)
    for (const [width, height] of [[1280, 720], [800, 500]]) {
      await resizeWindow(browser, run.xvfb.display, width, height)
      await openTemplate('Scratch')
      await browser.waitUntil(async () => (await textareaValue())?.startsWith('***bold text***'))
      await settle()
      const saved = await layout()
      // At the opening size the whole toolbar is one row.
      if (width === 1280) assert.equal(saved.toolbarRows, 1)

      const length = (await textareaValue()).length
      await select(length, length)
      await typeKeys('!')
      await browser.waitUntil(unsaved)
      await settle()
      assert.deepEqual(await layout(), saved, `${width} x ${height}, after the first keystroke`)
      await screenshotBothThemes(browser, `editor-toolbar-${width}x${height}-unsaved`)

      await browser.keys(['Control', 's'])
      await browser.waitUntil(async () => !(await unsaved()))
      await settle()
      assert.deepEqual(await layout(), saved, `${width} x ${height}, after the save`)
      await screenshotBothThemes(browser, `editor-toolbar-${width}x${height}-saved`)
    }
    await resizeWindow(browser, run.xvfb.display, 1280, 720)
  })
})
