import { mount } from '@vue/test-utils'
import { describe, expect, it } from 'vitest'
import { Label } from '.'

describe('Label', () => {
  it('labels the control named by for, with the caller class last', () => {
    const wrapper = mount(Label, { props: { for: 'name', class: 'text-xs' }, slots: { default: 'Name' } })
    expect(wrapper.element.tagName).toBe('LABEL')
    expect(wrapper.attributes('for')).toBe('name')
    expect(wrapper.classes()).toEqual(expect.arrayContaining(['font-medium', 'text-xs']))
    expect(wrapper.classes()).not.toContain('text-sm')
    expect(wrapper.text()).toBe('Name')
  })
})
