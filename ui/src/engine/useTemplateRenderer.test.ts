// @vitest-environment happy-dom
// The clipboard needs happy-dom: jsdom has none to spy on; nothing in it sanitises.
import { afterEach, describe, expect, it, vi } from 'vitest'
import type { JsonValue } from '@/bridge/records'
import { mapOf } from '@/testing/maps'
import { TOO_LARGE } from './resultLimit'
import { orderInputNames, useTemplateRenderer } from './useTemplateRenderer'

type Values = Record<string, JsonValue>

function renderer(text: string, values: Values) {
  const r = useTemplateRenderer()
  r.setTemplateContent(text)
  r.values.value = mapOf(values)
  return r
}

const filled = (text: string) => `%%FILLED_START%%${text}%%FILLED_END%%`
const empty = (label: string) => `%%EMPTY_START%%[${label}]%%EMPTY_END%%`

describe('filledContent', () => {
  it.each<[string, string, Values, string]>([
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
  it.each<[string, string, Values, string]>([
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
    const inputs = mapOf({
      unused: { type: 'string' },
      cond_only: { type: 'boolean' },
      b: { type: 'string' },
      a: { type: 'string' },
      c: { type: 'string' },
    })
    const text = '{% if cond_only %}{{ a }}{% endif %} {{ b }} {{ a }} {{c}}'
    expect(orderInputNames(inputs, text)).toEqual(['a', 'b', 'c', 'unused', 'cond_only'])
  })

  it('keeps the map order of names that object keys would reorder', () => {
    const names = ['b', '10', '__proto__', 'constructor', '007', '2']
    const inputs = new Map(names.map((name) => [name, { type: 'string' }]))
    expect(orderInputNames(inputs, 'no placeholders')).toEqual(names)
    expect(orderInputNames(inputs, '{{ 2 }} {{ __proto__ }} {{ b }}')).toEqual(['2', '__proto__', 'b', '10', 'constructor', '007'])
  })
})

describe('useTemplateRenderer state', () => {
  const inputs = mapOf({ tone: { type: 'string', default: 'calm' }, count: { type: 'number' } })
  const entries = (values: Map<string, JsonValue>) => [...values]

  it('starts empty', () => {
    const r = useTemplateRenderer()
    expect([r.templateContent.value, r.templateInputs.value.size, r.values.value.size]).toEqual(['', 0, 0])
    expect([r.filledContent.value, r.filledContentWithMarkers.value, r.inputNames.value]).toEqual(['', '', []])
  })

  it('initializes, updates, overlays stored values and resets', () => {
    const r = useTemplateRenderer()
    r.setTemplateContent('{{ count }} {{ tone }}')
    r.initializeValues(inputs)
    expect(entries(r.values.value)).toEqual([['tone', 'calm'], ['count', 0]])
    expect(r.inputNames.value).toEqual(['count', 'tone'])
    expect(r.filledContent.value).toBe('0 calm')

    const before = r.values.value
    r.updateValue('count', 3)
    expect(r.values.value).not.toBe(before)
    expect(entries(before)).toEqual([['tone', 'calm'], ['count', 0]])
    expect(r.filledContent.value).toBe('3 calm')

    r.setValues(mapOf({ tone: 'dry', gone: 'kept' }))
    expect(entries(r.values.value)).toEqual([['tone', 'dry'], ['count', 0], ['gone', 'kept']])

    r.resetToDefaults()
    expect(entries(r.values.value)).toEqual([['tone', 'calm'], ['count', 0]])
    expect(r.filledContent.value).toBe('0 calm')
  })

  it('fills in the map order of names that object keys would reorder', () => {
    const r = useTemplateRenderer()
    r.setTemplateContent('{{ b }} {% if __proto__ %}{{ 007 }}{% endif %}')
    r.values.value = new Map<string, JsonValue>([['b', 'hi {{ 10 }}'], ['10', 'ten'], ['__proto__', true], ['007', 'bond']])
    expect(r.filledContent.value).toBe('hi ten bond')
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

  it('shows and copies the clear text where the fill would pass the limit', async () => {
    const write = vi.spyOn(navigator.clipboard, 'writeText').mockResolvedValue()
    // Each default holds two placeholders of the next input: 24 of them would double the text 23 times.
    const next = (i: number) => `{{v${i + 1}}} ${'y'.repeat(100)} {{v${i + 1}}}`
    const inputs = new Map(Array.from({ length: 24 }, (_, i) => [`v${i}`, { type: 'string', default: i === 23 ? 'x' : next(i) }]))
    const r = useTemplateRenderer()
    r.setTemplateContent('{{ v0 }}')
    r.initializeValues(inputs)
    expect(r.filledContentWithMarkers.value).toBe(TOO_LARGE)
    expect(await r.copyToClipboard()).toBe(true)
    expect(write).toHaveBeenCalledWith(TOO_LARGE)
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
