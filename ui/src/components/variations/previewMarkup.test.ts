import { describe, expect, it } from 'vitest'
import { Marked } from 'marked'
import { splitMarkdownBlocks } from '@/composables/markdownBlocks'
import { sanitizeHtml } from '@/composables/previewHtml'
import { annotateConditionals } from '@/engine'
import { fillValuesWithMarkers } from '@/engine/placeholders'
import { mapOf } from '@/testing/maps'
import { randomTexts } from '@/testing/randomTexts'
import { createMarkerConverter, markersToHtml, replaceLabelled } from './previewMarkup'

const activeOpen = (label: string) =>
  `<div class="condition-block condition-block-active"><div class="condition-block-label"><span class="condition-icon">✓</span> ${label}</div><div class="condition-block-content">`
const excludedOpen = (label: string) =>
  `<div class="condition-block condition-block-excluded"><div class="condition-block-label"><span class="condition-icon">✗</span> ${label}</div><div class="condition-block-content">`

describe('markersToHtml', () => {
  it.each<[string, string, string]>([
    ['empty value', '<p>%%EMPTY_START%%[Topic]%%EMPTY_END%%</p>', '<p><span class="variant-placeholder">[Topic]</span></p>'],
    ['filled value, every occurrence', '%%FILLED_START%%a%%FILLED_END%% %%FILLED_START%%b%%FILLED_END%%', '<span class="variant-filled">a</span> <span class="variant-filled">b</span>'],
    ['excluded line', '%%EXCLUDED_LINE_START%%gone%%EXCLUDED_LINE_END%%', '<span class="variant-excluded">gone</span>'],
    ['taken block', '%%BLOCK_ACTIVE_START%%Formal%%BLOCK_LABEL_END%%Dear Sir%%BLOCK_ACTIVE_END%%', `${activeOpen('Formal')}Dear Sir</div></div>`],
    ['excluded block', '%%BLOCK_EXCLUDED_START%%not Formal%%BLOCK_LABEL_END%%Hi%%BLOCK_EXCLUDED_END%%', `${excludedOpen('not Formal')}Hi</div></div>`],
    ['labels end at the nearest label end', '%%BLOCK_ACTIVE_START%%A%%BLOCK_LABEL_END%%x%%BLOCK_ACTIVE_END%%%%BLOCK_ACTIVE_START%%B%%BLOCK_LABEL_END%%y%%BLOCK_ACTIVE_END%%', `${activeOpen('A')}x</div></div>${activeOpen('B')}y</div></div>`],
    ['a label never spans lines', '%%BLOCK_ACTIVE_START%%A\n%%BLOCK_LABEL_END%%', '%%BLOCK_ACTIVE_START%%A\n%%BLOCK_LABEL_END%%'],
    ['dollar patterns in a label are literal', "%%BLOCK_ACTIVE_START%%$& $1 $'%%BLOCK_LABEL_END%%", activeOpen("$& $1 $'")],
    ['markers inside code stay text and are replaced', '<pre><code>%%FILLED_START%%x%%FILLED_END%%</code></pre>', '<pre><code><span class="variant-filled">x</span></code></pre>'],
  ])('%s', (_name, html, expected) => {
    expect(markersToHtml(html)).toBe(expected)
  })

  it('replaces in a fixed order, so a filled value inside a label is already markup', () => {
    expect(markersToHtml('%%BLOCK_ACTIVE_START%%%%FILLED_START%%v%%FILLED_END%%%%BLOCK_LABEL_END%%')).toBe(
      activeOpen('<span class="variant-filled">v</span>'),
    )
  })

  it('never lets a marker inside an attribute end it and turn the rest into live markup', () => {
    const sanitised =
      '<p><a href="%%FILLED_START%%<img src=x onerror=alert(1)>%%FILLED_END%%">link</a> %%FILLED_START%%v%%FILLED_END%%</p>'
    const preview = document.createElement('div')
    preview.innerHTML = markersToHtml(sanitised)
    expect(preview.querySelector('img')).toBeNull()
    const link = preview.querySelector('a')!
    expect(link.getAttribute('href')).toBe('%%FILLED_START%%<img src=x onerror=alert(1)>%%FILLED_END%%')
    expect(link.textContent).toBe('link')
    expect(preview.querySelector('.variant-filled')?.textContent).toBe('v')
  })
})

describe('createMarkerConverter', () => {
  it('gives markersToHtml of the whole preview, also after changes', () => {
    const template = [
      'Intro {{ a }} and {{ b }}.',
      '{% if f %}\nTaken {{ a }}\n\n- item {{ b }}\n- two\n{% else %}\nOther\n\n```\n{{ a }}\n\n```\n{% endif %}',
      '{% if not g %}Inline {{ c }}{% endif %} tail',
      '> quote {{ c }}\n\n## {{ a }}',
      '{% if g %}\n{% if f %}\nnested {{ b }}\n{% endif %}\n{% endif %}',
    ].join('\n\n')
    // The preview's pieces: each rendered by the worker's renderer and sanitised.
    const stock = new Marked({ gfm: true, breaks: true })
    const render = (text: string) => splitMarkdownBlocks(text).map((piece) => sanitizeHtml(stock.parse(piece, { async: false })))
    const convert = createMarkerConverter()
    const valueSets = [{ a: '', b: 'x', c: 'y', f: true, g: false }, { a: 'one', b: '', c: 'y', f: false, g: true }, { a: 'one', b: 'two', c: '', f: true, g: true }]
    for (const values of [...valueSets, ...valueSets].map(mapOf)) {
      const pieces = render(fillValuesWithMarkers(annotateConditionals(template, values), values))
      expect(pieces.length).toBeGreaterThan(3)
      expect(convert(pieces)).toBe(markersToHtml(pieces.join('')))
    }
  })
})

describe('replaceLabelled', () => {
  it('replaces exactly what the label pattern replaces, on 100,000 random texts', () => {
    const [start, end] = ['%%S%%', '%%E%%']
    const pattern = /%%S%%(.*?)%%E%%/g
    const pieces = [start, end, '%%', '%', 'S', 'E', 'a', ' ', '\n', '\r', '\u2028', '\u2029']
    const markup = (label: string) => `<${label}>`
    for (const [round, text] of randomTexts(31, pieces, 100_000, 10)) {
      const expected = text.replace(pattern, (_match, label: string) => markup(label))
      const actual = replaceLabelled(text, start, end, markup)
      if (actual !== expected) expect({ round, text, actual }).toEqual({ round, text, actual: expected })
    }
  })
})
