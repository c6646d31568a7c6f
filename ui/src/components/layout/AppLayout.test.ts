import { flushPromises, mount, type VueWrapper } from '@vue/test-utils'
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest'
import { nextTick } from 'vue'
import type { Group } from '@/bridge'
import { usePromptLibrary } from '@/composables/usePromptLibrary'
import { type FakeLibrary, installFakeBridge } from '@/testing/fakeBridge'
import ImportTemplateDialog from '@/components/import/ImportTemplateDialog.vue'
import AppLayout from './AppLayout.vue'

const groups = (): Group[] => [
  { id: 'email', name: 'Email', templates: [{ id: 'welcome', name: 'Welcome' }] },
  { id: 'work', name: 'Work', templates: [{ id: 'report', name: 'Report' }] },
]

// The store is the page's one store: this file starts it once with a stored root.
let bridge: FakeLibrary
let store: ReturnType<typeof usePromptLibrary>
let wrapper: VueWrapper | null = null

beforeAll(() => {
  bridge = installFakeBridge()
  bridge.getRootFolder.mockResolvedValue('/lib')
  bridge.getGroups.mockResolvedValue(groups())
  mount({ setup: () => void (store = usePromptLibrary()), render: () => null })
})

async function mountLayout() {
  wrapper = mount(AppLayout, { attachTo: document.body })
  await flushPromises()
  store.deselectGroup()
  await nextTick()
  return { wrapper, store }
}

const width = (w: VueWrapper, selector: string) => (w.get(selector).element as HTMLElement).style.width
const columnWidths = (w: VueWrapper) => [width(w, '[data-column="groups"]'), width(w, '[data-column="templates"]')]

function setWindowWidth(value: number) {
  Object.defineProperty(window, 'innerWidth', { configurable: true, value })
  window.dispatchEvent(new Event('resize'))
}
const drag = (handle: Element, from: number, to: number) => {
  handle.dispatchEvent(new MouseEvent('mousedown', { clientX: from, bubbles: true }))
  document.dispatchEvent(new MouseEvent('mousemove', { clientX: to }))
  document.dispatchEvent(new MouseEvent('mouseup', { clientX: to }))
}

afterEach(() => {
  wrapper?.unmount()
  wrapper = null
  setWindowWidth(1600)
})

describe('AppLayout', () => {
  it('names the selection in the breadcrumb and the content hint', async () => {
    const { wrapper, store } = await mountLayout()
    store.selectGroup('work')
    await nextTick()
    expect(wrapper.get('nav').text()).toBe('Work')
    expect(wrapper.get('main').text()).toContain('Select a template from "Work" to edit')
    store.selectTemplate('report')
    await nextTick()
    expect(wrapper.get('nav').text()).toBe('Work/Report')
  })

  it('clamps both resize handles and restores the body afterwards', async () => {
    setWindowWidth(1600)
    const { wrapper, store } = await mountLayout()
    store.selectGroup('work')
    await nextTick()
    const [groupHandle, templateHandle] = wrapper.findAll('.cursor-col-resize').map((w) => w.element)
    expect(columnWidths(wrapper)).toEqual(['256px', '288px'])
    expect(width(wrapper, 'aside')).toBe('544px')

    groupHandle.dispatchEvent(new MouseEvent('mousedown', { clientX: 256, bubbles: true }))
    expect(document.body.style.cursor).toBe('col-resize')
    document.dispatchEvent(new MouseEvent('mousemove', { clientX: 300 }))
    await nextTick()
    expect(width(wrapper, '[data-column="groups"]')).toBe('300px')
    document.dispatchEvent(new MouseEvent('mouseup'))
    expect([document.body.style.cursor, document.body.style.userSelect]).toEqual(['', ''])
    // Released: later moves change nothing.
    document.dispatchEvent(new MouseEvent('mousemove', { clientX: 10 }))
    await nextTick()
    expect(width(wrapper, '[data-column="groups"]')).toBe('300px')

    const cases: [Element, number, string, string][] = [
      [groupHandle, -1000, '[data-column="groups"]', '180px'],
      [groupHandle, 1000, '[data-column="groups"]', '400px'],
      [templateHandle, -1000, '[data-column="templates"]', '200px'],
      [templateHandle, 1000, '[data-column="templates"]', '500px'],
    ]
    for (const [handle, by, column, expected] of cases) {
      drag(handle, 500, 500 + by)
      await nextTick()
      expect(width(wrapper, column)).toBe(expected)
    }
  })

  it('leaves the content its room: the columns give way to a narrow window and come back when it widens', async () => {
    setWindowWidth(1280)
    const { wrapper, store } = await mountLayout()
    store.selectGroup('work')
    await nextTick()
    const [groupHandle, templateHandle] = wrapper.findAll('.cursor-col-resize').map((w) => w.element)
    // The opening window has room for the template column's widest beside the group column's first width.
    drag(templateHandle, 500, 1500)
    await nextTick()
    expect(columnWidths(wrapper)).toEqual(['256px', '500px'])
    // Both at their widest would leave the content less than it needs: the template column gives way, so far only.
    drag(groupHandle, 500, 1500)
    await nextTick()
    expect(columnWidths(wrapper)).toEqual(['400px', '460px'])

    setWindowWidth(800)
    await nextTick()
    expect(columnWidths(wrapper)).toEqual(['180px', '200px'])
    // A drag starts from the width shown, not the one kept for a wider window.
    drag(templateHandle, 500, 490)
    await nextTick()
    expect(width(wrapper, '[data-column="templates"]')).toBe('200px')

    setWindowWidth(1600)
    await nextTick()
    expect(columnWidths(wrapper)).toEqual(['400px', '200px'])
    store.deselectGroup()
    await nextTick()
    // Without the template column the group column has the room to itself, up to its widest.
    setWindowWidth(800)
    await nextTick()
    expect(width(wrapper, 'aside')).toBe('380px')
  })

  it('collapses to a strip and expands to the widths it had, across a reload', async () => {
    const { wrapper, store } = await mountLayout()
    drag(wrapper.get('.cursor-col-resize').element, 0, 50)
    await wrapper.get('[title="Collapse sidebar"]').trigger('click')
    expect(width(wrapper, 'aside')).toBe('48px')
    expect(wrapper.find('[role="listbox"]').exists()).toBe(false)
    await store.loadGroups()
    await wrapper.get('[title="Expand sidebar"]').trigger('click')
    expect(width(wrapper, '[data-column="groups"]')).toBe('306px')
  })

  it('completes an import: reloads, then selects the imported template', async () => {
    const { wrapper } = await mountLayout()
    const imported = { id: 'new', name: 'New', templates: [{ id: 'draft', name: 'Draft' }] }
    bridge.getGroups.mockResolvedValue([...groups(), imported])
    wrapper.findComponent(ImportTemplateDialog).vm.$emit('imported', 'new', 'draft')
    await flushPromises()
    expect([store.selectedGroupId.value, store.selectedTemplateId.value]).toEqual(['new', 'draft'])
    expect(wrapper.findAll('[role="listbox"]')[1].text()).toBe('Draft')
  })
})
