import { mount } from '@vue/test-utils'
import { describe, expect, it } from 'vitest'
import { Button, buttonVariants } from '.'

const base =
  'inline-flex items-center justify-center whitespace-nowrap rounded-md text-sm font-medium ring-offset-background transition-colors focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring focus-visible:ring-offset-2 disabled:pointer-events-none disabled:opacity-50'
const primary = 'bg-primary text-primary-foreground hover:bg-primary/90'
const ghost = 'hover:bg-accent hover:text-accent-foreground'

describe('buttonVariants', () => {
  it.each<[string, Record<string, unknown>, string]>([
    ['missing keys take the defaults', {}, `${base} ${primary} h-10 px-4 py-2`],
    ['undefined takes the default', { variant: undefined, size: 'sm' }, `${base} ${primary} h-9 rounded-md px-3`],
    ['null adds nothing', { variant: null, size: null }, base],
    ['an unknown value adds nothing', { variant: 'shiny', size: 'icon' }, `${base} h-10 w-10`],
    ['a boolean is looked up as its text', { variant: true, size: false }, base],
    ['chosen variant and size', { variant: 'ghost', size: 'lg' }, `${base} ${ghost} h-11 rounded-md px-8`],
  ])('%s', (_name, props, expected) => {
    expect(buttonVariants(props as Parameters<typeof buttonVariants>[0])).toBe(expected)
  })
})

describe('Button', () => {
  it('renders a button with the default classes and its slot', () => {
    const wrapper = mount(Button, { slots: { default: 'Save' } })
    expect(wrapper.element.tagName).toBe('BUTTON')
    expect(wrapper.classes().join(' ')).toBe(`${base} ${primary} h-10 px-4 py-2`)
    expect(wrapper.text()).toBe('Save')
    expect(wrapper.attributes('disabled')).toBeUndefined()
  })

  it('lets an extra class win over the size', () => {
    const wrapper = mount(Button, { props: { size: 'icon', class: 'h-8' } })
    expect(wrapper.classes()).toContain('h-8')
    expect(wrapper.classes()).toContain('w-10')
    expect(wrapper.classes()).not.toContain('h-10')
  })

  it('keeps the button classes on another element and passes listeners and the disabled flag', async () => {
    let clicks = 0
    const wrapper = mount(Button, {
      props: { as: 'a', variant: 'outline', disabled: true },
      attrs: { href: '#x', onClick: () => clicks++ },
    })
    expect(wrapper.element.tagName).toBe('A')
    expect(wrapper.classes()).toEqual(expect.arrayContaining(['inline-flex', 'border-input', 'h-10']))
    expect(wrapper.attributes('href')).toBe('#x')
    expect(wrapper.attributes('disabled')).toBeDefined()
    await wrapper.trigger('click')
    expect(clicks).toBe(1)
  })
})
