import { mount, type VueWrapper } from '@vue/test-utils'
import { afterEach, describe, expect, it } from 'vitest'
import { defineComponent, nextTick, ref } from 'vue'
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
afterEach(() => wrapper?.unmount())

const chosen = () => (wrapper.vm as unknown as { value: string }).value
const list = () => wrapper.find('[role="listbox"]')
const options = () => wrapper.findAll('[role="option"]')

async function mountOpen(props = {}) {
  wrapper = mount(Owner, { props, attachTo: document.body })
  await wrapper.find('button[aria-haspopup]').trigger('click')
}

describe('Select', () => {
  it('shows the placeholder muted, chooses a value, closes and marks the chosen row', async () => {
    await mountOpen()
    expect(wrapper.find('span.text-muted-foreground').text()).toBe('Pick one')
    expect(options().map((option) => option.text())).toEqual(['red', 'Green!', 'blue'])
    await options()[1].trigger('click')
    expect(chosen()).toBe('green')
    expect(list().exists()).toBe(false)
    expect(wrapper.find('button[aria-haspopup] span').text()).toBe('green')
    expect(wrapper.find('span.text-muted-foreground').exists()).toBe(false)

    await wrapper.find('button[aria-haspopup]').trigger('click')
    expect(options()[1].attributes('aria-selected')).toBe('true')
    expect(options()[1].find('svg').exists()).toBe(true)
    expect(options()[0].find('svg').exists()).toBe(false)
  })

  it('ignores a disabled row and a disabled select', async () => {
    await mountOpen()
    await options()[2].trigger('click')
    expect(chosen()).toBe('')
    expect(list().exists()).toBe(true)
    wrapper.unmount()

    await mountOpen({ disabled: true })
    expect(wrapper.find('button[aria-haspopup]').attributes('disabled')).toBeDefined()
    expect(list().exists()).toBe(false)
  })

  it.each([
    ['a click elsewhere', () => document.getElementById('elsewhere')!.click()],
    ['a click on the page body', () => document.body.click()],
    ['Escape', () => document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' }))],
  ])('closes on %s, but not on a click inside its own area', async (_name, act) => {
    await mountOpen()
    ;(wrapper.find('[role="listbox"]').element as HTMLElement).click()
    await nextTick()
    expect(list().exists()).toBe(true)
    act()
    await nextTick()
    expect(list().exists()).toBe(false)
  })

  it('toggles from its trigger', async () => {
    await mountOpen()
    await wrapper.find('button[aria-haspopup]').trigger('click')
    expect(list().exists()).toBe(false)
  })
})
