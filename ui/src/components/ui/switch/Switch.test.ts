import { mount } from '@vue/test-utils'
import { describe, expect, it } from 'vitest'
import { Switch } from '.'

describe('Switch', () => {
  it.each([
    [false, false, [[true]], 'bg-input', 'translate-x-0'],
    [true, false, [[false]], 'bg-primary', 'translate-x-4'],
    [true, true, undefined, 'bg-primary', 'translate-x-4'],
  ])('checked %s, disabled %s: a click sends %j', async (checked, disabled, emitted, track, thumb) => {
    const wrapper = mount(Switch, { props: { checked, disabled, id: 'sw' } })
    expect(wrapper.attributes()).toMatchObject({ role: 'switch', 'aria-checked': String(checked), id: 'sw' })
    expect(wrapper.classes()).toContain(track)
    expect(wrapper.find('span').classes()).toContain(thumb)
    await wrapper.trigger('click')
    expect(wrapper.emitted('update:checked')).toEqual(emitted)
  })
})
