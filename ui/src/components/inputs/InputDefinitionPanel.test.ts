import { type DOMWrapper, flushPromises, mount } from '@vue/test-utils'
import { afterEach, describe, expect, it, vi } from 'vitest'
import { defineComponent, h, shallowRef } from 'vue'
import type { InputDefinition, InputsMap } from '@/bridge/records'
import { extractPlaceholders } from '@/engine'
import { SLICE } from '@/composables/useProgressiveCount'
import { mapOf } from '@/testing/maps'
import InputDefinitionPanel from './InputDefinitionPanel.vue'

/** Answers the panel's events as the editor does, over a fixed text. */
function mountPanel(inputs: InputsMap | Record<string, InputDefinition>, text = '') {
  const map = shallowRef<InputsMap>(inputs instanceof Map ? inputs : mapOf(inputs))
  const inserted: string[] = []
  const Owner = defineComponent(() => () =>
    h(InputDefinitionPanel, {
      inputs: map.value,
      placeholders: extractPlaceholders(text).map((name) => ({ name, isDefined: map.value.has(name) })),
      onAdd: (name: string, definition: InputDefinition) => (map.value = new Map(map.value).set(name, definition)),
      onUpdate: (name: string, definition: InputDefinition) => (map.value = new Map(map.value).set(name, definition)),
      onRemove: (name: string) => {
        const next = new Map(map.value)
        next.delete(name)
        map.value = next
      },
      onInsert: (name: string) => inserted.push(name),
    }),
  )
  return { wrapper: mount(Owner), map, inserted }
}

const item = (wrapper: ReturnType<typeof mount>, name: string) => wrapper.find(`[data-input="${name}"]`)

describe('InputDefinitionPanel', () => {
  it.each([
    ['  first   name ', ['x', 'first_name'], ''],
    ['e-mail address!', ['x', 'email_address'], ''],
    ['!!!', ['x'], '!!!'],
    ['x', ['x'], 'x'],
  ])('adding %j gives %j and leaves %j in the field', async (typed, names, left) => {
    const { wrapper, map } = mountPanel({ x: { type: 'number' } })
    const field = wrapper.find('#new-input-name')
    await field.setValue(typed)
    await field.trigger('keydown', { key: 'Enter' })
    expect([...map.value.keys()]).toEqual(names)
    expect((field.element as HTMLInputElement).value).toBe(left)
    if (names.length > 1) expect(map.value.get(names[1])).toStrictEqual({ type: 'string', default: '' })
  })

  it('adds from the button, which is disabled for blank text, and counts the inputs', async () => {
    const { wrapper, map } = mountPanel({})
    expect(wrapper.text()).toContain('No inputs defined')
    expect(wrapper.text()).toContain('Use {{ name }} in your template')
    expect(wrapper.find('[data-count]').exists()).toBe(false)
    const button = wrapper.find('button[aria-label="Add input"]')
    await wrapper.find('#new-input-name').setValue('   ')
    expect(button.attributes('disabled')).toBeDefined()
    await wrapper.find('#new-input-name').setValue('topic')
    await button.trigger('click')
    expect([...map.value.keys()]).toEqual(['topic'])
    expect(wrapper.find('[data-count]').text()).toBe('1')
    expect(wrapper.text()).not.toContain('No inputs defined')
  })

  it('flags unused inputs only, counting a condition variable as used', () => {
    const { wrapper } = mountPanel(
      { shown: { type: 'string' }, flag: { type: 'boolean' }, spare: { type: 'string' } },
      '{{ shown }} {% if flag %}x{% endif %}',
    )
    for (const name of ['shown', 'flag']) {
      expect(item(wrapper, name).text()).not.toContain('Not used in template')
      expect(item(wrapper, name).find('button[title="Remove input"]').exists()).toBe(false)
    }
    expect(item(wrapper, 'spare').text()).toContain('Not used in template')
    expect(item(wrapper, 'spare').classes()).toContain('border-yellow-500/50')
  })

  it('lists any names in the order of the map and adds after them', async () => {
    const names = ['b', '10', '__proto__', 'constructor', '007']
    const { wrapper, map } = mountPanel(new Map(names.map((name) => [name, { type: 'string' }])), '{{ 10 }}')
    const listed = () => wrapper.findAll('[data-input]').map((element) => element.attributes('data-input'))
    expect(listed()).toEqual(names)
    expect(wrapper.find('[data-count]').text()).toBe('5')
    for (const typed of ['toString', '2024', 'constructor']) {
      await wrapper.find('#new-input-name').setValue(typed)
      await wrapper.find('#new-input-name').trigger('keydown', { key: 'Enter' })
    }
    expect(listed()).toEqual([...names, 'toString', '2024'])
    expect(map.value.get('constructor')).toEqual({ type: 'string' })
    expect(item(wrapper, '__proto__').text()).toContain('Not used in template')
    expect(item(wrapper, '10').text()).not.toContain('Not used in template')
  })

  it('inserts and removes through the editor', async () => {
    const { wrapper, map, inserted } = mountPanel({ a: { type: 'string' }, b: { type: 'string' } }, '{{ a }}')
    await item(wrapper, 'a').find('button[title="Insert placeholder"]').trigger('click')
    expect(inserted).toEqual(['a'])
    await item(wrapper, 'b').find('button[title="Remove input"]').trigger('click')
    expect([...map.value.keys()]).toEqual(['a'])
  })
})

describe('InputDefinitionItem', () => {
  const placeholderOf = (element: DOMWrapper<Element>) => element.find('[data-field="default"]').attributes('placeholder')

  it('offers seven types, marks the current one and sets the default field hint by type', async () => {
    const { wrapper, map } = mountPanel({ a: { type: 'string', description: 'kept' } }, '{{ a }}')
    const buttons = item(wrapper, 'a').findAll('button[data-type]')
    expect(buttons.map((button) => button.text())).toEqual(['Str', 'Text', 'Num', 'Bool', 'Date', 'Enum', 'Arr'])
    expect(buttons.filter((button) => button.classes('bg-primary')).map((button) => button.text())).toEqual(['Str'])
    const hints: [string, string][] = [
      ['array', '["item1", "item2"]'],
      ['boolean', 'true or false'],
      ['date', 'YYYY-MM-DD'],
      ['enum', 'Select from options'],
      ['textarea', 'Default value'],
    ]
    for (const [type, hint] of hints) {
      await item(wrapper, 'a').find(`button[data-type="${type}"]`).trigger('click')
      expect(placeholderOf(item(wrapper, 'a'))).toBe(hint)
      expect(map.value.get('a')!.type).toBe(type)
      expect(map.value.get('a')!.description).toBe('kept')
    }
  })

  it('marks no button for a type of its own and keeps it', () => {
    const { wrapper, map } = mountPanel({ a: { type: 'colour', default: '#fff' } }, '{{ a }}')
    expect(item(wrapper, 'a').findAll('button[data-type]').some((button) => button.classes('bg-primary'))).toBe(false)
    expect((item(wrapper, 'a').find('[data-field="default"]').element as HTMLInputElement).value).toBe('#fff')
    expect(map.value.get('a')!.type).toBe('colour')
  })

  it('drops the options when leaving enum and starts empty on coming back', async () => {
    const { wrapper, map } = mountPanel({ a: { type: 'enum', options: ['a', 'b'] } }, '{{ a }}')
    expect((item(wrapper, 'a').find('[data-field="options"]').element as HTMLInputElement).value).toBe('a, b')
    await item(wrapper, 'a').find('button[data-type="string"]').trigger('click')
    expect(map.value.get('a')!).toStrictEqual({ type: 'string' })
    expect(item(wrapper, 'a').find('[data-field="options"]').exists()).toBe(false)
    await item(wrapper, 'a').find('button[data-type="enum"]').trigger('click')
    expect((item(wrapper, 'a').find('[data-field="options"]').element as HTMLInputElement).value).toBe('')
    await item(wrapper, 'a').find('[data-field="options"]').setValue('x, y')
    expect(map.value.get('a')!).toStrictEqual({ type: 'enum', options: ['x', 'y'] })
  })

  it('stores what the text reads as, keeps the typed text, and refills on a type change', async () => {
    const { wrapper, map } = mountPanel({ a: { type: 'boolean' } }, '{{ a }}')
    const field = () => item(wrapper, 'a').find('[data-field="default"]')
    for (const [typed, stored] of [['t', false], ['tr', false], ['true', true]] as const) {
      await field().setValue(typed)
      expect(map.value.get('a')!.default).toBe(stored)
      expect((field().element as HTMLInputElement).value).toBe(typed)
    }
    await field().setValue('abc')
    await item(wrapper, 'a').find('button[data-type="string"]').trigger('click')
    // The stored boolean false reads as the text "false" under the new type.
    expect(map.value.get('a')!).toStrictEqual({ type: 'string', default: 'false' })
    expect((field().element as HTMLInputElement).value).toBe('false')
  })
})

describe('a long list of inputs', () => {
  afterEach(() => vi.useRealTimers())

  it('draws a slice first and the rest in later tasks, in order, each icon from one drawing', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'requestAnimationFrame', 'cancelAnimationFrame'] })
    const names = Array.from({ length: SLICE * 3 + 7 }, (_, index) => `input_${index}`)
    const { wrapper } = mountPanel(new Map(names.map((name) => [name, { type: 'enum' }])), '{{ input_0 }}')
    const listed = () => wrapper.findAll('[data-input]').map((element) => element.attributes('data-input'))
    expect(listed()).toEqual(names.slice(0, SLICE))
    await flushPromises()
    await vi.runAllTimersAsync()
    expect(listed()).toEqual(names)
    expect(vi.getTimerCount()).toBe(0)
    expect(wrapper.find('[data-count]').text()).toBe(String(names.length))

    // Every icon an item shows has its drawing in the page's style rules: the insert and remove icons and one a type.
    const rules = [...document.querySelectorAll('style')].map((style) => style.textContent).join('\n')
    const icons = new Set(
      wrapper.findAll('[data-input] .input-icon').flatMap((icon) => icon.classes().filter((name) => name.startsWith('input-icon-'))),
    )
    expect(icons.size).toBe(9)
    for (const name of icons)
      expect(rules).toMatch(new RegExp(`\\.${name}\\{mask-image:url\\("data:image/svg\\+xml,%3Csvg[^"]+%3C%2Fsvg%3E"\\)\\}`))
    wrapper.unmount()
  })

  // Only the slice that held the input is drawn again: each later item keeps its element.
  it('removes an input without drawing the items after it again', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'requestAnimationFrame', 'cancelAnimationFrame'] })
    const names = Array.from({ length: SLICE * 3 }, (_, index) => `input_${index}`)
    const { wrapper } = mountPanel(new Map(names.map((name) => [name, { type: 'string' }])))
    await flushPromises()
    await vi.runAllTimersAsync()
    const elements = () => new Map(wrapper.findAll('[data-input]').map((element) => [element.attributes('data-input'), element.element]))
    const before = elements()
    await item(wrapper, 'input_3').find('button[title="Remove input"]').trigger('click')
    await flushPromises()
    const after = elements()
    expect([...after.keys()]).toEqual(names.filter((name) => name !== 'input_3'))
    expect([...after].filter(([name, element]) => before.get(name) !== element).map(([name]) => name)).toEqual([])
    wrapper.unmount()
  })
})
