import { mount, type VueWrapper } from '@vue/test-utils'
import { afterEach, describe, expect, it, vi } from 'vitest'
import { defineComponent, nextTick } from 'vue'
import { Popover, PopoverContent, PopoverTrigger } from '.'

const Owner = defineComponent({
  components: { Popover, PopoverContent, PopoverTrigger },
  template: `
    <div>
      <button id="elsewhere">elsewhere</button>
      <Popover>
        <PopoverTrigger><button id="open">open</button></PopoverTrigger>
        <PopoverContent class="w-72"><button id="inside">inside</button></PopoverContent>
      </Popover>
    </div>`,
})

let wrapper: VueWrapper
afterEach(() => {
  wrapper?.unmount()
  vi.restoreAllMocks()
})

const content = () => document.body.querySelector<HTMLElement>('#inside')?.parentElement ?? null
const click = async (id: string) => {
  document.getElementById(id)!.click()
  await nextTick()
  await nextTick()
}

/** Places the trigger at `top` in a window 700 px high and gives the popover 200 px of height. */
function layout(top: number) {
  vi.spyOn(window, 'innerHeight', 'get').mockReturnValue(700)
  vi.spyOn(HTMLElement.prototype, 'getBoundingClientRect').mockImplementation(function (this: HTMLElement) {
    return (this.classList.contains('w-72')
      ? { top: 0, left: 0, width: 288, height: 200, right: 288, bottom: 200 }
      : { top, left: 40, width: 100, height: 30, right: 140, bottom: top + 30 }) as DOMRect
  })
}

describe('Popover', () => {
  it.each([
    ['below the trigger when it fits', 100, { top: '138px', bottom: '' }],
    ['above the trigger near the bottom of the window', 600, { top: '', bottom: '108px' }],
  ])('opens at the end of the body, %s, as the top layer', async (_name, top, edges) => {
    layout(top)
    wrapper = mount(Owner, { attachTo: document.body })
    await click('open')
    const element = content()!
    expect(element.parentElement).toBe(document.body)
    expect(element.style.position).toBe('fixed')
    // The first layer open: drawn at the kit's dialog level, where a layer opened over it goes higher.
    expect(element.style.zIndex).toBe('50')
    expect(element.style.left).toBe('40px')
    expect({ top: element.style.top, bottom: element.style.bottom }).toEqual(edges)
    expect(element.classList).toContain('w-72')
  })

  it.each([
    ['a click elsewhere', () => click('elsewhere')],
    ['Escape', async () => {
      document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' }))
      await nextTick()
    }],
    ['a second click on the trigger', () => click('open')],
  ])('closes on %s and stays open on a click inside', async (_name, act) => {
    layout(100)
    wrapper = mount(Owner, { attachTo: document.body })
    await click('open')
    await click('inside')
    expect(content()).not.toBeNull()
    await act()
    expect(content()).toBeNull()
  })

  it('leaves nothing behind when its owner goes', async () => {
    layout(100)
    wrapper = mount(Owner, { attachTo: document.body })
    await click('open')
    wrapper.unmount()
    expect(content()).toBeNull()
  })
})
