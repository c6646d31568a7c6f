import { mount } from '@vue/test-utils'
import { describe, expect, it } from 'vitest'
import { Separator } from '.'

describe('Separator', () => {
  it.each([
    [{}, 'none', undefined, 'w-full'],
    [{ orientation: 'vertical', class: 'h-4' }, 'none', undefined, 'h-4'],
    [{ orientation: 'vertical', decorative: false }, 'separator', 'vertical', 'h-full'],
  ])('%j', (props, role, orientation, size) => {
    const wrapper = mount(Separator, { props: props as never })
    expect(wrapper.attributes('role')).toBe(role)
    expect(wrapper.attributes('aria-orientation')).toBe(orientation)
    expect(wrapper.classes()).toEqual(expect.arrayContaining(['bg-border', size]))
    expect(wrapper.classes()).not.toContain(size === 'h-4' ? 'h-full' : 'none')
  })
})
