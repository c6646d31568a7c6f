import { afterEach, describe, expect, it, vi } from 'vitest'
import type { InputsMap, ValuesMap } from '@/bridge/records'
import { orderInputNames, useTemplateRenderer } from './useTemplateRenderer'

function renderer(text: string, values: ValuesMap) {
  const r = useTemplateRenderer()
  r.setTemplateContent(text)
  r.values.value = values
  return r
}

const filled = (text: string) => `%%FILLED_START%%${text}%%FILLED_END%%`
const empty = (label: string) => `%%EMPTY_START%%[${label}]%%EMPTY_END%%`

describe('filledContent', () => {
  it.each<[string, string, ValuesMap, string]>([
    ['every occurrence, any inner spacing', '{{a}}, {{ a }}, {{\n a\t}}', { a: 'x' }, 'x, x, x'],
    ['names must match exactly', '{{ab}} {{a}}', { a: 'x' }, '{{ab}} x'],
    ['no entry stays as written', '{{ a }} {{ b }}', { a: 1 }, '1 {{ b }}'],
    ['dollar patterns are literal', '{{ a }}|{{ b }}', { a: '$$', b: '$& $1' }, '$$|$& $1'],
    ['a later input inside a value is filled', '{{ a }}', { a: 'hi {{ b }}', b: 'there' }, 'hi there'],
    ['an earlier input inside a value stays', '{{ b }}', { a: 'x', b: 'hi {{ a }}' }, 'hi {{ a }}'],
    ['a value never makes a block', '{{ a }}', { a: '{% if b %}X{% endif %}', b: false }, '{% if b %}X{% endif %}'],
    ['blocks first, then values', '{% if a %}{{ a }}{% endif %}', { a: ['p', 'q'] }, 'p, q'],
    ['non-word names fill nothing', '{{ a-b }} {{ a.b }}', { 'a-b': 'x', 'a.b': 'y' }, '{{ a-b }} {{ a.b }}'],
    ['collapsed and trimmed without blocks', '\n {{ a }}\n\n\n\n{{ a }} \n', { a: 'x' }, 'x\n\nx'],
  ])('%s', (_name, text, values, expected) => {
    expect(renderer(text, values).filledContent.value).toBe(expected)
  })
})

describe('filledContentWithMarkers', () => {
  it.each<[string, string, ValuesMap, string]>([
    ['falsy but given values count as filled', '{{ n }} {{ f }} {{ s }}', { n: 0, f: false, s: '  ' }, `${filled('0')} ${filled('false')} ${filled('  ')}`],
    ['empty text and empty list are marked with the label', '{{ first_name }} {{ tags }}', { first_name: '', tags: [] }, `${empty('First Name')} ${empty('Tags')}`],
    ['no entry is neither filled nor marked', '{{ a }}', {}, '{{ a }}'],
    ['null is filled as its text', '{{ a }}', { a: null }, filled('null')],
    ['white space and line breaks are kept', '\n{{ a }}\n\n\n\n', { a: 'x' }, `\n${filled('x')}\n\n\n\n`],
    ['a later input inside a value is filled inside the marker', '{{ a }}', { a: '{{ b }}', b: 'y' }, filled(filled('y'))],
  ])('%s', (_name, text, values, expected) => {
    expect(renderer(text, values).filledContentWithMarkers.value).toBe(expected)
  })

  it('marks blocks before filling values', () => {
    const r = renderer('{% if a %}{{ a }}{% endif %}', { a: 'x' })
    expect(r.filledContentWithMarkers.value).toBe(
      `%%BLOCK_ACTIVE_START%%A%%BLOCK_LABEL_END%%${filled('x')}%%BLOCK_ACTIVE_END%%`,
    )
  })
})

describe('orderInputNames', () => {
  it('orders by first placeholder; names without one last, keeping map order', () => {
    const inputs: InputsMap = {
      unused: { type: 'string' },
      cond_only: { type: 'boolean' },
      b: { type: 'string' },
      a: { type: 'string' },
      c: { type: 'string' },
    }
    const text = '{% if cond_only %}{{ a }}{% endif %} {{ b }} {{ a }} {{c}}'
    expect(orderInputNames(inputs, text)).toEqual(['a', 'b', 'c', 'unused', 'cond_only'])
  })
})

describe('useTemplateRenderer state', () => {
  const inputs: InputsMap = { tone: { type: 'string', default: 'calm' }, count: { type: 'number' } }

  it('starts empty', () => {
    const r = useTemplateRenderer()
    expect([r.templateContent.value, r.templateInputs.value, r.values.value]).toEqual(['', {}, {}])
    expect([r.filledContent.value, r.filledContentWithMarkers.value, r.inputNames.value]).toEqual(['', '', []])
  })

  it('initializes, updates, overlays stored values and resets', () => {
    const r = useTemplateRenderer()
    r.setTemplateContent('{{ count }} {{ tone }}')
    r.initializeValues(inputs)
    expect(r.values.value).toEqual({ tone: 'calm', count: 0 })
    expect(r.inputNames.value).toEqual(['count', 'tone'])
    expect(r.filledContent.value).toBe('0 calm')

    const before = r.values.value
    r.updateValue('count', 3)
    expect(r.values.value).not.toBe(before)
    expect(before).toEqual({ tone: 'calm', count: 0 })
    expect(r.filledContent.value).toBe('3 calm')

    r.setValues({ tone: 'dry', gone: 'kept' })
    expect(r.values.value).toEqual({ tone: 'dry', count: 0, gone: 'kept' })
    expect(Object.keys(r.values.value)).toEqual(['tone', 'count', 'gone'])

    r.resetToDefaults()
    expect(r.values.value).toEqual({ tone: 'calm', count: 0 })
    expect(r.filledContent.value).toBe('0 calm')
  })

  it('follows a new template text', () => {
    const r = renderer('{{ a }}', { a: 'x' })
    expect(r.filledContent.value).toBe('x')
    r.setTemplateContent('[{{ a }}]')
    expect(r.filledContent.value).toBe('[x]')
  })
})

describe('copyToClipboard', () => {
  afterEach(() => {
    vi.restoreAllMocks()
    vi.unstubAllGlobals()
  })

  it('writes the filled text as it stood when the copy began', async () => {
    const write = vi.spyOn(navigator.clipboard, 'writeText').mockResolvedValue()
    const r = renderer('Hi {{ a }}', { a: 'x' })
    const copied = r.copyToClipboard()
    r.updateValue('a', 'y')
    expect(await copied).toBe(true)
    expect(write).toHaveBeenCalledWith('Hi x')
  })

  it('answers false when the write is refused', async () => {
    vi.spyOn(navigator.clipboard, 'writeText').mockRejectedValue(new DOMException('denied', 'NotAllowedError'))
    expect(await renderer('x', {}).copyToClipboard()).toBe(false)
  })

  it('answers false where there is no clipboard at all', async () => {
    vi.stubGlobal('navigator', {})
    expect(await renderer('x', {}).copyToClipboard()).toBe(false)
  })
})
