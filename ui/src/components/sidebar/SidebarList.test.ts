import { mount, type VueWrapper } from '@vue/test-utils'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { nextTick } from 'vue'
import { useConfirm } from '@/composables/useConfirm'
import { groupRowKind } from './groupRowKind'
import SidebarList from './SidebarList.vue'
import { templateRowKind } from './templateRowKind'

const group = { id: 'work', name: 'Work', templates: [{ id: 'a', name: 'A' }, { id: 'b', name: 'B' }, { id: 'c', name: 'C' }] }
let wrapper: VueWrapper

const wait = () => new Promise((resolve) => setTimeout(resolve, 0))
const menuItem = (label: string) =>
  [...document.body.querySelectorAll('[role="menuitem"]')].find((b) => b.textContent?.trim() === label) as HTMLElement

async function openMenu(x = 20, y = 20) {
  await wrapper.get('button').trigger('contextmenu', { clientX: x, clientY: y })
  await nextTick()
}

async function startRename() {
  await openMenu()
  menuItem('Rename').click()
  await nextTick()
  await wait()
  return wrapper.get('input')
}

const listProps = { kind: groupRowKind, selectedId: null, searchQuery: 'or', emptyText: 'No groups yet' }

beforeEach(() => {
  wrapper = mount(SidebarList, { props: { ...listProps, items: [group] }, attachTo: document.body })
})

afterEach(() => {
  wrapper.unmount()
  useConfirm().settle(false)
})

describe('the sidebar rows', () => {
  it('shows the name highlighted and the count of all templates, and none for an empty group', async () => {
    expect(wrapper.get('button').text()).toBe('Work3')
    expect(wrapper.get('mark').text()).toBe('or')
    expect(wrapper.get('button').attributes('aria-selected')).toBe('false')
    await wrapper.setProps({ items: [{ ...group, templates: [] }], selectedId: 'work' })
    expect(wrapper.get('button').text()).toBe('Work')
    expect(wrapper.get('button').attributes('aria-selected')).toBe('true')
  })

  it('selects on click, Enter and Space, with the key default suppressed', async () => {
    await wrapper.get('button').trigger('click')
    for (const key of ['Enter', ' ']) {
      const event = new KeyboardEvent('keydown', { key, cancelable: true })
      wrapper.get('button').element.dispatchEvent(event)
      expect(event.defaultPrevented).toBe(true)
    }
    await wrapper.get('button').trigger('keydown', { key: 'a' })
    expect(wrapper.emitted('select')).toEqual([['work'], ['work'], ['work']])
  })

  it('enters rename mode with the whole name selected in a focused field', async () => {
    const field = (await startRename()).element as HTMLInputElement
    expect(wrapper.find('button').exists()).toBe(false)
    expect(document.activeElement).toBe(field)
    expect([field.value, field.selectionStart, field.selectionEnd]).toEqual(['Work', 0, 4])
  })

  it.each([
    { typed: '  Job  ', how: 'Enter', emitted: [['work', 'Job']] },
    { typed: 'Job', how: 'blur', emitted: [['work', 'Job']] },
    { typed: 'Work', how: 'Enter', emitted: undefined },
    { typed: '   ', how: 'Enter', emitted: undefined },
    { typed: '', how: 'blur', emitted: undefined },
    { typed: 'Job', how: 'Escape', emitted: undefined },
  ])('renaming to "$typed" by $how emits $emitted', async ({ typed, how, emitted }) => {
    const field = await startRename()
    await field.setValue(typed)
    if (how === 'blur') await field.trigger('blur')
    else await field.trigger('keydown', { key: how })
    // Leaving rename mode takes the field away; a late blur must not commit a second time.
    await field.trigger('blur')
    expect(wrapper.find('input').exists()).toBe(false)
    expect(wrapper.emitted('rename')).toEqual(emitted)
  })

  it('acts on the row whose menu was opened last, and keeps a rename text through a redraw', async () => {
    const other = { id: 'home', name: 'Home', templates: [] }
    await wrapper.setProps({ items: [group, other] })
    await wrapper.findAll('button')[0].trigger('contextmenu', { clientX: 5, clientY: 5 })
    await wrapper.findAll('button')[1].trigger('contextmenu', { clientX: 5, clientY: 30 })
    await nextTick()
    expect(document.body.querySelectorAll('[role="menu"]')).toHaveLength(1)
    menuItem('Rename').click()
    await nextTick()
    await wait()
    const field = wrapper.get('input')
    expect((field.element as HTMLInputElement).value).toBe('Home')
    await field.setValue('Hom')
    await wrapper.setProps({ selectedId: 'home' })
    expect((wrapper.get('input').element as HTMLInputElement).value).toBe('Hom')
    await wrapper.get('input').trigger('keydown', { key: 'Enter' })
    expect(wrapper.emitted('rename')).toEqual([['home', 'Hom']])
  })

  it('emits delete only after a yes to the question, and show-in-finder at once', async () => {
    const { question, settle } = useConfirm()
    await openMenu()
    menuItem('Delete').click()
    expect(question.value).toBe('Delete group "Work" and all its templates?')
    settle(false)
    await wait()
    expect(wrapper.emitted('delete')).toBeUndefined()

    await openMenu()
    menuItem('Delete').click()
    settle(true)
    await wait()
    expect(wrapper.emitted('delete')).toEqual([['work']])

    await openMenu()
    menuItem('Show in File Manager').click()
    expect(wrapper.emitted('showInFinder')).toEqual([['work']])
  })

  it('asks about a template by its own question', async () => {
    const drafts = [{ id: 'draft', name: 'Draft' }]
    const row = mount(SidebarList, { props: { ...listProps, kind: templateRowKind, items: drafts }, attachTo: document.body })
    await row.get('button').trigger('contextmenu', { clientX: 5, clientY: 5 })
    await nextTick()
    const items = [...document.body.querySelectorAll('[role="menuitem"]')].map((b) => b.textContent?.trim())
    expect(items).toEqual(['Rename', 'Show in File Manager', 'Delete'])
    menuItem('Delete').click()
    expect(useConfirm().question.value).toBe('Delete template "Draft"?')
    row.unmount()
  })
})

describe('the folder item', () => {
  it.each([
    ['linux', 'Show in File Manager'],
    ['darwin', 'Show in Finder'],
  ])('on %s is "%s"', async (platform, label) => {
    window.electronAPI = { platform } as NonNullable<Window['electronAPI']>
    const list = mount(SidebarList, { props: { ...listProps, items: [group] }, attachTo: document.body })
    await list.get('button').trigger('contextmenu', { clientX: 5, clientY: 5 })
    await nextTick()
    const items = [...document.body.querySelectorAll('[role="menuitem"]')].map((b) => b.textContent?.trim())
    expect(items).toContain(label)
    list.unmount()
    delete window.electronAPI
  })
})

describe('the context menu', () => {
  it('moves inside the window near its edges and closes on an outside click or Escape', async () => {
    vi.spyOn(HTMLElement.prototype, 'getBoundingClientRect').mockImplementation(function (this: HTMLElement) {
      const left = parseFloat(this.style.left)
      const top = parseFloat(this.style.top)
      return { left, top, right: left + 160, bottom: top + 100, width: 160, height: 100 } as DOMRect
    })
    await openMenu(window.innerWidth - 10, window.innerHeight - 10)
    await wait()
    await nextTick()
    const menu = document.body.querySelector('[role="menu"]') as HTMLElement
    expect([menu.style.left, menu.style.top]).toEqual([`${window.innerWidth - 168}px`, `${window.innerHeight - 108}px`])

    menu.click()
    await nextTick()
    expect(document.body.querySelector('[role="menu"]')).not.toBeNull()
    document.body.click()
    await nextTick()
    expect(document.body.querySelector('[role="menu"]')).toBeNull()

    await openMenu()
    document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' }))
    await nextTick()
    expect(document.body.querySelector('[role="menu"]')).toBeNull()
    vi.restoreAllMocks()
  })
})
