import { mount } from '@vue/test-utils'
import { describe, expect, it, vi } from 'vitest'
import { defineComponent, h } from 'vue'
import { overlayPieceHtml, overlayPieces } from '@/components/editor/overlayLines'
import { markersToHtml } from '@/components/variations/previewMarkup'
import { splitMarkdownBlocks } from '@/composables/markdownBlocks'
import { highlightHtml } from '@/composables/previewHtml'
import { useMarkdown } from '@/composables/useMarkdown'
import { annotateConditionals, evaluateConditionals, extractPlaceholders } from '@/engine'
import { fillValues, fillValuesWithMarkers } from '@/engine/placeholders'
import { mapOf } from '@/testing/maps'

const blanks = ' '.repeat(100_000)

async function previewHtml(text: string) {
  let blocks!: ReturnType<typeof useMarkdown>['renderedBlocks']
  const wrapper = mount(defineComponent({ setup: () => ((blocks = useMarkdown(text).renderedBlocks), () => h('div')) }))
  const count = splitMarkdownBlocks(text).length
  await vi.waitUntil(() => blocks.value.length === count, { timeout: 30_000, interval: 5 })
  wrapper.unmount()
  return blocks.value.join('')
}

// Texts on which a backtracking pattern over template or variation text would take minutes: each one goes through
// every path a template's text takes in the page. Linear work finishes them in well under the test's time limit.
describe('hostile texts', () => {
  it.each([
    ['an if and blanks without a close', `{% if${blanks}x`],
    ['an if and tabs without a close', `{% if${'\t'.repeat(100_000)}x`],
    ['blanks before the if', `{%${blanks}x`],
    ['an if, blanks and a close after a line break', `{% if a${blanks}\nb %}`],
    ['many ifs, each ended by a line break, then one close', `${'{% if a\n'.repeat(2_000)}${blanks}%}`],
    ['many ifs without a close', '{% if a '.repeat(20_000)],
    ['else and endif with blanks and no close', `{% else${blanks}x {% endif${blanks}x`],
    ['a placeholder with blanks and no close', `{{${blanks}x`],
    ['a placeholder name with no close', `{{ ${'a'.repeat(100_000)}`],
    ['blanks inside a line', `a${blanks}x`],
    ['block markers without their label end', `${'%%BLOCK_ACTIVE_START%%'.repeat(50_000)}\n%%BLOCK_LABEL_END%%`],
    ['angle brackets', '<'.repeat(100_000)],
    // Emphasis, links and addresses: marked read the rest of the line again at each token or opener.
    ['letters cut by underscores, an email address to the text rule', '__a'.repeat(100_000)],
    ['address characters before an @ with no domain', `${'a_'.repeat(100_000)}@`],
    ['web addresses cut by underscores', 'www._'.repeat(40_000)],
    ['underscore openers that nothing closes', ' _a_b'.repeat(40_000)],
    ['underscore openers and one closer at the end', `${'_a '.repeat(40_000)}a_`],
    ['asterisk openers and one closer at the end', `${'*a '.repeat(40_000)}a*`],
    ['lines that each open strong emphasis', `${'__a'.repeat(33)}_\n`.repeat(10_000)],
    ['a run of underscores before a closer', `${'_'.repeat(100_000)}a_`],
    ['asterisks hidden in a link text, and a closer after', `[${'*'.repeat(100_000)}](<b) a*`],
    ['strikethrough openers and a closer of another length', `${' ~a'.repeat(40_000)} a~~`],
    ['runs of 1, 2, 3, … backticks', Array.from({ length: 2_000 }, (_, index) => `a${'`'.repeat(index + 1)}`).join('')],
  ])('%s', async (_name, text) => {
    const values = mapOf({ a: 'x', x: '' })
    for (const run of [
      () => extractPlaceholders(text),
      () => evaluateConditionals(text, values),
      () => fillValues(annotateConditionals(text, values), values),
      () => fillValuesWithMarkers(text, values),
      () => overlayPieces(text).map(overlayPieceHtml),
      () => splitMarkdownBlocks(text),
    ])
      expect(run()).toBeDefined()
    // The preview's HTML, each piece rendered or past its deadline shown as its text, is what the highlighting and
    // the variation preview's markers see.
    const html = await previewHtml(text)
    expect(highlightHtml(html)).toBeDefined()
    expect(markersToHtml(html)).toBeDefined()
  })
})
