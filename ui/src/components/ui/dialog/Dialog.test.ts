import { mount, type VueWrapper } from '@vue/test-utils'
import { afterEach, describe, expect, it, vi } from 'vitest'
import { defineComponent, nextTick, ref } from 'vue'
import { Dialog, DialogContent, DialogFooter, DialogHeader, DialogTitle } from '.'

/** An owner that closes on request, as the screens do. */
const Owner = defineComponent({
  components: { Dialog, DialogContent, DialogHeader, DialogTitle, DialogFooter },
  props: { initiallyOpen: { type: Boolean, default: false } },
  setup(props) {
    return { open: ref(props.initiallyOpen) }
  },
  template: `
    <Dialog v-model:open="open">
      <DialogContent class="p-4">
        <DialogHeader><DialogTitle>Rename</DialogTitle></DialogHeader>
        <DialogFooter>buttons</DialogFooter>
      </DialogContent>
    </Dialog>`,
})

const pressEscape = () => document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' }))
const panel = () => document.body.querySelector('[role="dialog"]')

/** Counts the keydown listeners the document holds. */
function trackKeydownListeners() {
  const live = new Set<unknown>()
  const add = document.addEventListener.bind(document)
  const remove = document.removeEventListener.bind(document)
  vi.spyOn(document, 'addEventListener').mockImplementation((type, listener, options) => {
    if (type === 'keydown') live.add(listener)
    add(type, listener, options)
  })
  vi.spyOn(document, 'removeEventListener').mockImplementation((type, listener, options) => {
    if (type === 'keydown') live.delete(listener)
    remove(type, listener, options)
  })
  return live
}

const mounted: VueWrapper[] = []
function track<T extends VueWrapper>(wrapper: T): T {
  mounted.push(wrapper)
  return wrapper
}

afterEach(() => {
  for (const wrapper of mounted.splice(0)) wrapper.unmount()
  vi.restoreAllMocks()
})

describe('Dialog', () => {
  it('renders nothing while closed, fades in at the end of the body and fades out', async () => {
    // The real transition, so the layer sits directly in the body as it does in the window.
    const wrapper = track(mount(Owner, { attachTo: document.body, global: { stubs: { transition: false } } }))
    expect(panel()).toBeNull()
    wrapper.vm.open = true
    await nextTick()
    const layer = document.body.lastElementChild as HTMLElement
    expect([...layer.classList]).toEqual(
      expect.arrayContaining(['fixed', 'inset-0', 'z-50', 'flex', 'items-center', 'justify-center']),
    )
    expect([...layer.classList]).toEqual(expect.arrayContaining(['transition-opacity', 'duration-200', 'ease-out']))
    expect(layer.children[0].className).toBe('fixed inset-0 bg-black/50 backdrop-blur-sm')
    expect(layer.children[1]).toBe(panel())
    expect(panel()?.getAttribute('aria-modal')).toBe('true')
    expect(panel()?.className).toBe('relative z-50 w-full max-w-md outline-none')
    expect(panel()?.querySelector('h2')?.textContent).toBe('Rename')
    expect(panel()?.firstElementChild?.className).toBe('bg-background border rounded-lg shadow-lg mx-4 max-h-[calc(100vh-2rem)] overflow-y-auto p-4')

    wrapper.vm.open = false
    await nextTick()
    expect([...layer.classList]).toEqual(expect.arrayContaining(['transition-opacity', 'duration-150', 'ease-in']))
    await vi.waitFor(() => expect(panel()).toBeNull())
  })

  it('asks its owner to close on Escape and on the backdrop, and ignores other keys', async () => {
    const wrapper = track(mount(Dialog, { props: { open: true }, attachTo: document.body }))
    await nextTick()
    document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter' }))
    expect(wrapper.emitted('update:open')).toBeUndefined()
    pressEscape()
    ;(document.body.querySelector('.backdrop-blur-sm') as HTMLElement).click()
    expect(wrapper.emitted('update:open')).toEqual([[false], [false]])
  })

  it('closes through its owner, then leaves Escape alone', async () => {
    const live = trackKeydownListeners()
    const wrapper = track(mount(Owner, { attachTo: document.body }))
    pressEscape()
    expect(live.size).toBe(0)
    wrapper.vm.open = true
    await nextTick()
    expect(live.size).toBeGreaterThan(0)
    pressEscape()
    await nextTick()
    expect(wrapper.vm.open).toBe(false)
    expect(live.size).toBe(0)
  })

  it('answers Escape when created open and leaves no listener when unmounted open', async () => {
    const live = trackKeydownListeners()
    const wrapper = mount(Owner, { props: { initiallyOpen: true }, attachTo: document.body })
    await nextTick()
    expect(live.size).toBeGreaterThan(0)
    pressEscape()
    await nextTick()
    expect(wrapper.vm.open).toBe(false)

    wrapper.vm.open = true
    await nextTick()
    wrapper.unmount()
    expect(live.size).toBe(0)
  })
})
