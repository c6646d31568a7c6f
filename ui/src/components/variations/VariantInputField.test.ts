import { mount, type VueWrapper } from '@vue/test-utils'
import { afterEach, describe, expect, it } from 'vitest'
import { nextTick } from 'vue'
import type { InputDefinition, JsonValue } from '@/bridge/records'
import VariantInputField from './VariantInputField.vue'

let mounted: VueWrapper[] = []

function field(name: string, definition: InputDefinition, value: JsonValue) {
  const wrapper = mount(VariantInputField, { props: { name, definition, value }, attachTo: document.body })
  mounted.push(wrapper)
  return wrapper
}

const sent = (wrapper: ReturnType<typeof field>) => wrapper.emitted('update:value')?.map(([value]) => value)

afterEach(() => {
  for (const wrapper of mounted) wrapper.unmount()
  mounted = []
})

describe('VariantInputField labels', () => {
  it('humanizes the name and adds the description in parentheses', () => {
    const wrapper = field('first_name', { type: 'string', description: 'as on the passport' }, '')
    const label = wrapper.get('label')
    expect(label.attributes('for')).toBe('first_name')
    expect(label.text().replace(/\s+/g, ' ')).toBe('First Name (as on the passport)')
    expect(wrapper.get('#first_name').element.tagName).toBe('INPUT')
  })
})

describe('text-like fields', () => {
  // name, definition, stored value, control, placeholder, shown text, typed text, value sent
  it.each<[string, InputDefinition, JsonValue, string, string | undefined, string, string, JsonValue]>([
    ['string', { type: 'string' }, 'Ann', 'input', 'Enter first name', 'Ann', 'Bob', 'Bob'],
    ['string holding a list', { type: 'string' }, ['a', 'b'], 'input', 'Enter first name', 'a, b', 'c', 'c'],
    ['textarea', { type: 'textarea' }, 'two\nlines', 'textarea', 'Enter first name', 'two\nlines', 'x\ny', 'x\ny'],
    ['number', { type: 'number' }, 42, 'input', 'Enter first name', '42', '2.5', 2.5],
    ['number, cleared', { type: 'number' }, 42, 'input', 'Enter first name', '42', '', 0],
    ['array', { type: 'array' }, ['a', 'b'], 'input', 'Enter values separated by commas', 'a, b', ' a ,, b ', ['a', 'b']],
    ['array holding no list', { type: 'array' }, 'loose', 'input', 'Enter values separated by commas', '', 'c', ['c']],
    ['enum without options', { type: 'enum' }, 'kept', 'input', undefined, 'kept', 'typed', 'typed'],
    ['unknown type', { type: 'color' }, 7, 'input', undefined, '7', 'red', 'red'],
  ])('%s', async (_name, definition, value, tag, placeholder, shown, typed, expected) => {
    const wrapper = field('first_name', definition, value)
    const control = wrapper.get('#first_name')
    expect(control.element.tagName.toLowerCase()).toBe(tag)
    expect(control.attributes('placeholder')).toBe(placeholder)
    expect((control.element as HTMLInputElement).value).toBe(shown)
    await control.setValue(typed)
    expect(sent(wrapper)).toEqual([expected])
  })

  it('keeps the typed text while it means the value, and shows a value set from elsewhere', async () => {
    const wrapper = field('tags', { type: 'array' }, [])
    const control = wrapper.get('#tags')
    await control.setValue('a,')
    await wrapper.setProps({ value: ['a'] })
    expect((control.element as HTMLInputElement).value).toBe('a,')
    await wrapper.setProps({ value: [] })
    expect((control.element as HTMLInputElement).value).toBe('')
  })
})

describe('boolean field', () => {
  it.each<[JsonValue, boolean]>([
    [true, true],
    ['false', true],
    ['  ', true],
    [[], true],
    [false, false],
    [0, false],
    ['', false],
    [null, false],
  ])('%j shows the switch on: %j and sends its opposite on a click', async (value, on) => {
    const wrapper = field('formal', { type: 'boolean' }, value)
    const control = wrapper.get('#formal')
    expect(control.attributes('role')).toBe('switch')
    expect(control.attributes('aria-checked')).toBe(String(on))
    expect(wrapper.text()).toContain(on ? 'Yes' : 'No')
    await control.trigger('click')
    expect(sent(wrapper)).toEqual([!on])
  })
})

describe('date field', () => {
  it.each<[JsonValue, string]>([
    ['2025-03-01', 'March 1, 2025'],
    ['', 'Pick a date'],
    ['soon', 'Pick a date'],
  ])('%j shows %j', (value, label) => {
    expect(field('due', { type: 'date' }, value).get('#due').text()).toBe(label)
  })

  it('opens a calendar on the stored month and sends the picked day', async () => {
    const wrapper = field('due', { type: 'date' }, '2025-03-01')
    await wrapper.get('#due').trigger('click')
    const days = [...document.body.querySelectorAll('button')].filter((button) => button.textContent?.trim() === '15')
    expect(document.body.textContent).toContain('2025')
    ;(days[0] as HTMLButtonElement).click()
    expect(sent(wrapper)).toEqual(['2025-03-15'])
  })
})

describe('enum field', () => {
  it('shows the prompt while empty, lists the options in order and sends the chosen one', async () => {
    const wrapper = field('tone_of_voice', { type: 'enum', options: ['warm', 'dry'] }, '')
    const trigger = wrapper.get('#tone_of_voice')
    expect(trigger.text()).toBe('Select tone of voice')
    await trigger.trigger('click')
    // The list is drawn at the end of the body, outside the field.
    const options = [...document.body.querySelectorAll<HTMLElement>('[role="option"]')]
    expect(options.map((option) => option.textContent?.trim())).toEqual(['warm', 'dry'])
    options[1].click()
    await nextTick()
    expect(sent(wrapper)).toEqual(['dry'])
  })

  it('shows the stored value', () => {
    expect(field('tone', { type: 'enum', options: ['warm'] }, 'warm').get('#tone').text()).toBe('warm')
  })
})
