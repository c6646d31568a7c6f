import { flushPromises, mount, type VueWrapper } from '@vue/test-utils'
import { afterEach, describe, expect, it, vi } from 'vitest'
import { defineComponent, nextTick, ref } from 'vue'
import { Dialog } from '@/components/ui/dialog'
import { Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from '.'

const Owner = defineComponent({
  components: { Select, SelectContent, SelectItem, SelectTrigger, SelectValue },
  props: { disabled: Boolean },
  setup() {
    return { value: ref('') }
  },
  template: `
    <div>
      <button id="elsewhere">elsewhere</button>
      <Select v-model="value" :disabled="disabled">
        <SelectTrigger><SelectValue placeholder="Pick one" /></SelectTrigger>
        <SelectContent>
          <SelectItem value="red" />
          <SelectItem value="green">Green!</SelectItem>
          <SelectItem value="blue" disabled />
        </SelectContent>
      </Select>
    </div>`,
})

let wrapper: VueWrapper
afterEach(() => {
  wrapper?.unmount()
  vi.restoreAllMocks()
})

const chosen = () => (wrapper.vm as unknown as { value: string }).value
// The list is drawn at the end of the body, outside the owner's own element.
const list = () => document.body.querySelector<HTMLElement>('[role="listbox"]')
const options = () => [...document.body.querySelectorAll<HTMLElement>('[role="option"]')]

async function mountOpen(props = {}) {
  wrapper = mount(Owner, { props, attachTo: document.body })
  await wrapper.find('button[aria-haspopup]').trigger('click')
}

describe('Select', () => {
  it('shows the placeholder muted, chooses a value, closes and marks the chosen row', async () => {
    await mountOpen()
    expect(wrapper.find('span.text-muted-foreground').text()).toBe('Pick one')
    expect(options().map((option) => option.textContent?.trim())).toEqual(['red', 'Green!', 'blue'])
    options()[1].click()
    await nextTick()
    expect(chosen()).toBe('green')
    expect(list()).toBeNull()
    expect(wrapper.find('button[aria-haspopup] span').text()).toBe('green')
    expect(wrapper.find('span.text-muted-foreground').exists()).toBe(false)

    await wrapper.find('button[aria-haspopup]').trigger('click')
    expect(options()[1].getAttribute('aria-selected')).toBe('true')
    expect(options()[1].querySelector('svg')).not.toBeNull()
    expect(options()[0].querySelector('svg')).toBeNull()
  })

  it('ignores a disabled row and a disabled select', async () => {
    await mountOpen()
    options()[2].click()
    await nextTick()
    expect(chosen()).toBe('')
    expect(list()).not.toBeNull()
    wrapper.unmount()

    await mountOpen({ disabled: true })
    expect(wrapper.find('button[aria-haspopup]').attributes('disabled')).toBeDefined()
    expect(list()).toBeNull()
  })

  it.each([
    ['a click elsewhere', () => document.getElementById('elsewhere')!.click()],
    ['a click on the page body', () => document.body.click()],
    ['Escape', () => document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' }))],
  ])('closes on %s, but not on a click inside its own area', async (_name, act) => {
    await mountOpen()
    list()!.click()
    await nextTick()
    expect(list()).not.toBeNull()
    act()
    await nextTick()
    expect(list()).toBeNull()
  })

  it('toggles from its trigger', async () => {
    await mountOpen()
    await wrapper.find('button[aria-haspopup]').trigger('click')
    expect(list()).toBeNull()
  })
})

describe('Select in a dialog', () => {
  const InDialog = defineComponent({
    components: { Dialog, Select, SelectContent, SelectItem, SelectTrigger, SelectValue },
    setup: () => ({ value: ref('') }),
    template: `
      <Dialog :open="true">
        <div class="h-20 overflow-y-auto">
          <Select v-model="value">
            <SelectTrigger><SelectValue /></SelectTrigger>
            <SelectContent><SelectItem v-for="n in 11" :key="n" :value="String(n)" /></SelectContent>
          </Select>
        </div>
      </Dialog>`,
  })

  /** A trigger 300 px wide from `top` to `top + 40` in a window 1280 px wide, and a list 240 px high. */
  function layout(top: number, height: number) {
    vi.spyOn(window, 'innerHeight', 'get').mockReturnValue(height)
    vi.spyOn(window, 'innerWidth', 'get').mockReturnValue(1280)
    vi.spyOn(HTMLElement.prototype, 'getBoundingClientRect').mockImplementation(function (this: HTMLElement) {
      const box = this.matches('[role="listbox"]') ? { top: 0, left: 0, width: 300, height: 240 } : { top, left: 490, width: 300, height: 40 }
      return { ...box, right: box.left + box.width, bottom: box.top + box.height } as DOMRect
    })
  }

  it.each([
    ['below the trigger when the list fits there', 200, 720, { top: '244px', bottom: '', maxHeight: '240px' }],
    ['above it when it does not and there is more room above', 480, 720, { top: '', bottom: '244px', maxHeight: '240px' }],
    ['below it, shortened, when neither side has more room', 180, 400, { top: '224px', bottom: '', maxHeight: '168px' }],
  ])('draws its list outside the dialog\'s scroll box, over the dialog, %s', async (_name, top, height, edges) => {
    layout(top, height)
    wrapper = mount(InDialog, { attachTo: document.body })
    await nextTick()
    ;(document.body.querySelector('button[aria-haspopup]') as HTMLButtonElement).click()
    await flushPromises()
    const element = list()!
    expect(element.parentElement).toBe(document.body)
    const layer = document.body.querySelector<HTMLElement>('[data-slot="dialog"]')!
    expect(Number(element.style.zIndex)).toBeGreaterThan(Number(layer.style.zIndex))
    expect(element.closest('[inert]')).toBeNull()
    expect({ top: element.style.top, bottom: element.style.bottom, maxHeight: element.style.maxHeight }).toEqual(edges)
    expect([element.style.left, element.style.width]).toEqual(['490px', '300px'])
    expect(options()).toHaveLength(11)
  })
})
