// @vitest-environment happy-dom
// Focus moves need happy-dom: in jsdom, which lays nothing out, the focus trap finds no field it can focus.
import { mount, type VueWrapper } from '@vue/test-utils'
import { afterEach, describe, expect, it, vi } from 'vitest'
import { defineComponent, nextTick, ref } from 'vue'
import { ContextMenu } from '@/components/ui/context-menu'
import { Dialog } from '@/components/ui/dialog'
import { hasModalLayer, useLayer } from './useLayer'

/** A dialog with a field and two buttons, opened from a button of the page, with a menu-like layer inside it. */
const Page = defineComponent({
  components: { Dialog },
  setup() {
    const open = ref(false)
    const menuOpen = ref(false)
    const menu = ref<HTMLElement | null>(null)
    useLayer({ open: () => menuOpen.value, element: menu, modal: false, dismiss: () => (menuOpen.value = false) })
    return { open, menuOpen, menu }
  },
  template: `
    <div>
      <button id="opener" @click="open = true">Open</button>
      <input id="behind" />
      <Dialog v-model:open="open">
        <input id="first" />
        <button id="middle">Middle</button>
        <button id="last" @click="menuOpen = true">Last</button>
        <div v-if="menuOpen" ref="menu" tabindex="-1"><button id="item">Item</button></div>
      </Dialog>
    </div>`,
})

const byId = (id: string) => document.getElementById(id) as HTMLElement
const focused = () => document.activeElement?.id
const key = (init: KeyboardEventInit) => {
  const event = new KeyboardEvent('keydown', { bubbles: true, cancelable: true, ...init })
  ;(document.activeElement ?? document.body).dispatchEvent(event)
  return event
}
const press = (element: HTMLElement) => {
  element.dispatchEvent(new MouseEvent('mousedown', { bubbles: true, cancelable: true }))
  element.click()
}

let wrapper: VueWrapper | null = null
afterEach(() => {
  wrapper?.unmount()
  wrapper = null
})

async function openDialog() {
  wrapper = mount(Page, { attachTo: document.body })
  byId('opener').focus()
  byId('opener').click()
  await vi.waitFor(() => expect(focused()).toBe('first'))
  return wrapper.vm as unknown as { open: boolean; menuOpen: boolean }
}

describe('a modal layer', () => {
  it('takes the focus to its first field, keeps Tab inside and gives the focus back to its opener', async () => {
    const page = await openDialog()
    expect(hasModalLayer()).toBe(true)

    byId('last').focus()
    expect(key({ key: 'Tab' }).defaultPrevented).toBe(true)
    expect(focused()).toBe('first')
    key({ key: 'Tab', shiftKey: true })
    expect(focused()).toBe('last')
    // Focus moved behind it by other means is pulled back in.
    byId('behind').focus()
    expect(focused()).toBe('last')

    key({ key: 'Escape' })
    await nextTick()
    expect(page.open).toBe(false)
    expect(hasModalLayer()).toBe(false)
    await vi.waitFor(() => expect(focused()).toBe('opener'))
  })

  it('makes the page behind it inert while open, and only then', async () => {
    const page = await openDialog()
    const app = byId('opener').closest('[data-v-app]')!
    expect(app.hasAttribute('inert')).toBe(true)
    page.open = false
    await nextTick()
    expect(app.hasAttribute('inert')).toBe(false)
  })

  it('prefers the element marked data-autofocus, and holds the focus itself when nothing inside can take it', async () => {
    const Marked = defineComponent({
      components: { Dialog },
      props: { empty: Boolean },
      template: `
        <Dialog :open="true">
          <template v-if="!empty"><input id="first" /><button id="harmless" data-autofocus>Cancel</button></template>
          <p v-else>Loading</p>
        </Dialog>`,
    })
    wrapper = mount(Marked, { attachTo: document.body })
    await vi.waitFor(() => expect(focused()).toBe('harmless'))
    wrapper.unmount()
    wrapper = mount(Marked, { props: { empty: true }, attachTo: document.body })
    await vi.waitFor(() => expect(document.activeElement?.getAttribute('role')).toBe('dialog'))
  })
})

describe('stacked layers', () => {
  it('draw the newest on top and make the ones below inert, whatever order their owners were set up in', async () => {
    // The question is set up before the dialog it opens over, as the page's own questions are.
    const Stacked = defineComponent({
      components: { Dialog },
      setup: () => ({ question: ref(false), dialog: ref(false) }),
      template: `
        <div>
          <button id="opener" @click="dialog = true">Open</button>
          <Dialog v-model:open="question"><button id="answer">Cancel</button></Dialog>
          <Dialog v-model:open="dialog"><input id="name" /><button id="ask" @click="question = true">Ask</button></Dialog>
        </div>`,
    })
    wrapper = mount(Stacked, { attachTo: document.body })
    const page = wrapper.vm as unknown as { question: boolean; dialog: boolean }
    byId('opener').click()
    await vi.waitFor(() => expect(focused()).toBe('name'))
    byId('ask').focus()
    byId('ask').click()
    await vi.waitFor(() => expect(focused()).toBe('answer'))

    const layerOf = (id: string) => byId(id).closest<HTMLElement>('[data-slot="dialog"]')!
    expect(Number(layerOf('answer').style.zIndex)).toBeGreaterThan(Number(layerOf('ask').style.zIndex))
    expect(layerOf('ask').closest('[inert]')).not.toBeNull()
    expect(layerOf('answer').closest('[inert]')).toBeNull()

    key({ key: 'Escape' })
    await nextTick()
    expect([page.question, page.dialog]).toEqual([false, true])
    expect(layerOf('ask').closest('[inert]')).toBeNull()
    await vi.waitFor(() => expect(focused()).toBe('ask'))
    expect(byId('opener').closest('[inert]')).not.toBeNull()
  })

  it('keep the page behind a dialog inert while a list is open over the dialog', async () => {
    const page = await openDialog()
    byId('last').click()
    await vi.waitFor(() => expect(focused()).toBe('item'))
    expect(byId('opener').closest('[inert]')).not.toBeNull()
    expect(byId('item').closest('[inert]')).toBeNull()
    page.menuOpen = false
    page.open = false
    await nextTick()
    expect(document.querySelector('[inert]')).toBeNull()
  })

  it('let Escape close only the top one, and the focus returns to the layer below', async () => {
    const page = await openDialog()
    byId('last').focus()
    byId('last').click()
    await vi.waitFor(() => expect(focused()).toBe('item'))

    key({ key: 'Escape' })
    await nextTick()
    expect(page.menuOpen).toBe(false)
    expect(page.open).toBe(true)
    await vi.waitFor(() => expect(focused()).toBe('last'))

    key({ key: 'Escape' })
    await nextTick()
    expect(page.open).toBe(false)
  })

  it('dismiss a layer that is not modal on a press outside it, leaving the focus where the press put it', async () => {
    const page = await openDialog()
    byId('last').click()
    await vi.waitFor(() => expect(focused()).toBe('item'))
    press(byId('item'))
    expect(page.menuOpen).toBe(true)

    // The press's own focus comes after its listeners, as in the browser.
    press(byId('middle'))
    await nextTick()
    byId('middle').focus()
    expect(page.menuOpen).toBe(false)
    expect(page.open).toBe(true)
    await new Promise((resolve) => setTimeout(resolve, 10))
    expect(focused()).toBe('middle')
  })

  it('give the focus back to a menu\'s row when a dialog opened by the menu\'s item closes', async () => {
    const Row = defineComponent({
      components: { ContextMenu, Dialog },
      setup() {
        const open = ref(false)
        return { open, items: [{ label: 'Delete', action: () => (open.value = true) }] }
      },
      template: `
        <div>
          <ContextMenu v-slot="{ open: openMenu }" :items="items">
            <button id="row" @contextmenu="openMenu">Row</button>
          </ContextMenu>
          <Dialog v-model:open="open"><button id="cancel">Cancel</button></Dialog>
        </div>`,
    })
    wrapper = mount(Row, { attachTo: document.body })
    byId('row').dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, cancelable: true }))
    await vi.waitFor(() => expect(document.activeElement?.getAttribute('role')).toBe('menuitem'))
    ;(document.activeElement as HTMLElement).click()
    await vi.waitFor(() => expect(focused()).toBe('cancel'))
    key({ key: 'Escape' })
    await vi.waitFor(() => expect(focused()).toBe('row'))
  })
})
