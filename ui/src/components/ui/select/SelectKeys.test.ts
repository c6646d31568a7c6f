// @vitest-environment happy-dom
// Focus moves need happy-dom: in jsdom, which lays nothing out, the focus trap finds no field it can focus.
import { flushPromises, mount, type VueWrapper } from '@vue/test-utils'
import { afterEach, describe, expect, it } from 'vitest'
import { defineComponent, nextTick, ref } from 'vue'
import { Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from '.'

let wrapper: VueWrapper
afterEach(() => wrapper?.unmount())

const chosen = () => (wrapper.vm as unknown as { value: string }).value
const list = () => document.body.querySelector<HTMLElement>('[role="listbox"]')

describe('Select from the keyboard', () => {
  const KeyOwner = defineComponent({
    components: { Select, SelectContent, SelectItem, SelectTrigger, SelectValue },
    props: { initial: { type: String, default: '' } },
    setup(props) {
      const after = ref<HTMLInputElement | null>(null)
      return { value: ref(props.initial), after, toAfter: () => after.value }
    },
    template: `
      <div>
        <Select v-model="value">
          <SelectTrigger><SelectValue /></SelectTrigger>
          <SelectContent :focus-after-choice="value === 'blue' ? toAfter : undefined">
            <SelectItem value="red" />
            <SelectItem value="rose" disabled />
            <SelectItem value="green" />
            <SelectItem value="grey" />
            <SelectItem value="blue" />
          </SelectContent>
        </Select>
        <input ref="after" id="after" />
      </div>`,
  })

  const trigger = () => document.body.querySelector<HTMLElement>('button[aria-haspopup]')!
  const focused = () => (document.activeElement as HTMLElement | null)?.textContent?.trim() ?? ''
  // The layer moves the focus in, and back out, once the task that opened or closed it has ended.
  const settle = async () => {
    await flushPromises()
    await new Promise((resolve) => setTimeout(resolve, 0))
    await nextTick()
  }
  async function press(key: string, target: Element = document.activeElement ?? document.body) {
    target.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true }))
    await settle()
  }
  async function openByKeys(initial = '') {
    wrapper = mount(KeyOwner, { props: { initial }, attachTo: document.body })
    trigger().focus()
    await press('ArrowDown', trigger())
  }

  it('opens on Down with the chosen option focused, or the first, and moves over the enabled options', async () => {
    await openByKeys('grey')
    expect(list()).not.toBeNull()
    expect(focused()).toBe('grey')
    wrapper.unmount()

    await openByKeys()
    const seen = [focused()]
    for (const key of ['ArrowDown', 'ArrowDown', 'ArrowUp', 'End', 'ArrowDown', 'Home', 'ArrowUp']) {
      await press(key)
      seen.push(focused())
    }
    // The disabled rose is passed over; the list stops at its ends.
    expect(seen).toEqual(['red', 'green', 'grey', 'green', 'blue', 'blue', 'red', 'red'])
  })

  it.each([
    ['Enter', 'green'],
    [' ', 'green'],
  ])('chooses the focused option on %j and gives the focus back to the trigger', async (key, value) => {
    await openByKeys()
    await press('ArrowDown')
    await press(key)
    expect(chosen()).toBe(value)
    expect(list()).toBeNull()
    expect(document.activeElement).toBe(trigger())
  })

  it.each([['Escape'], ['Tab']])('closes on %s without choosing, the focus back on the trigger', async (key) => {
    await openByKeys('red')
    await press('ArrowDown')
    await press(key)
    expect(list()).toBeNull()
    expect(chosen()).toBe('red')
    expect(document.activeElement).toBe(trigger())
  })

  it('jumps to the option that starts with the letters typed, a repeated letter stepping through them', async () => {
    await openByKeys()
    const seen: string[] = []
    for (const key of ['g', 'g', 'g']) {
      await press(key)
      seen.push(focused())
    }
    expect(seen).toEqual(['green', 'grey', 'green'])
    // A prefix that no option has leaves the focus where it is.
    await press('x')
    expect(focused()).toBe('green')
  })

  it('sends the focus where the owner asks once a choice closes the list, and Escape still to the trigger', async () => {
    await openByKeys()
    await press('End')
    await press('Enter')
    expect(chosen()).toBe('blue')
    expect(document.activeElement?.id).toBe('after')

    trigger().focus()
    await press('ArrowDown', trigger())
    expect(focused()).toBe('blue')
    await press('Escape')
    expect(document.activeElement).toBe(trigger())
  })
})
