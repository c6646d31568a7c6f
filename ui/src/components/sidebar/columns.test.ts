import { flushPromises, mount, type VueWrapper } from '@vue/test-utils'
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest'
import { defineComponent, h, nextTick } from 'vue'
import { usePromptLibrary } from '@/composables/usePromptLibrary'
import { useUnsavedChanges } from '@/composables/useUnsavedChanges'
import { type FakeLibrary, installFakeBridge } from '@/testing/fakeBridge'
import GroupListColumn from './GroupListColumn.vue'
import SidebarList from './SidebarList.vue'
import TemplateListColumn from './TemplateListColumn.vue'

const Sidebar = defineComponent({ render: () => h('div', [h(GroupListColumn), h(TemplateListColumn)]) })
const library = () => [
  { id: 'email', name: 'Email', templates: [{ id: 'welcome', name: 'Welcome' }] },
  { id: 'work', name: 'Work', templates: [{ id: 'team-email', name: 'Team email' }, { id: 'report', name: 'Report' }] },
  { id: 'empty', name: 'Empty', templates: [] },
]

let bridge: FakeLibrary
let store: ReturnType<typeof usePromptLibrary>
let wrapper: VueWrapper
const guard = useUnsavedChanges()

beforeAll(async () => {
  bridge = installFakeBridge()
  bridge.getRootFolder.mockResolvedValue('/lib')
  bridge.getGroups.mockResolvedValue(library())
  mount({ setup: () => void (store = usePromptLibrary()), render: () => null })
  await flushPromises()
})

beforeEach(async () => {
  store.groups.value = library()
  store.setSearchQuery('')
  store.deselectGroup()
  guard.setHasUnsavedChanges(false)
  guard.handleCancel()
  wrapper = mount(Sidebar, { attachTo: document.body })
  await nextTick()
})

afterEach(() => wrapper.unmount())

const lists = () => wrapper.findAll('[role="listbox"]')
const rowNames = (list = 0) => lists()[list].findAll('button').map((b) => b.text())
const search = () => wrapper.get('input[placeholder="Search..."]')
const list = (index: number) => wrapper.findAllComponents(SidebarList)[index]

describe('the sidebar columns', () => {
  it('filters both columns and highlights the match; Escape clears the search', async () => {
    await wrapper.findAll('[role="listbox"] button')[1].trigger('click')
    expect(rowNames(1)).toEqual(['Team email', 'Report'])
    await search().setValue('  EMA')
    expect(store.searchQuery.value).toBe('  EMA')
    expect(rowNames(0)).toEqual(['Email1', 'Work2'])
    expect(rowNames(1)).toEqual(['Team email'])
    // Looked for as typed, with its spaces: no highlight here.
    expect(wrapper.findAll('mark')).toHaveLength(0)
    await search().setValue('ema')
    expect(wrapper.findAll('mark').map((m) => m.text())).toEqual(['Ema', 'ema'])

    const escape = new KeyboardEvent('keydown', { key: 'Escape', cancelable: true })
    search().element.dispatchEvent(escape)
    await nextTick()
    expect(escape.defaultPrevented).toBe(true)
    expect(store.searchQuery.value).toBe('')
    expect(rowNames(0)).toEqual(['Email1', 'Work2', 'Empty'])
    const again = new KeyboardEvent('keydown', { key: 'Escape', cancelable: true })
    search().element.dispatchEvent(again)
    expect(again.defaultPrevented).toBe(false)
  })

  it('clears by the button and says when nothing matches or nothing is there', async () => {
    expect(wrapper.text()).toContain('Select a group to see templates')
    expect(wrapper.get('button[disabled]').text()).toBe('New Template')
    await search().setValue('zzz')
    expect(wrapper.text()).toContain('No groups match "zzz"')
    await wrapper.get('[aria-label="Clear search"]').trigger('click')
    expect(store.searchQuery.value).toBe('')
    expect(wrapper.find('[aria-label="Clear search"]').exists()).toBe(false)
    store.groups.value = []
    await nextTick()
    expect(wrapper.text()).toContain('No groups yet')
    store.groups.value = library()
    store.selectGroup('empty')
    await nextTick()
    expect(wrapper.text()).toContain('No templates in this group')
  })

  it('moves the focus with the arrow keys and wraps at both ends', async () => {
    const buttons = () => lists()[0].findAll('button').map((b) => b.element)
    // As the window does: the key goes to the focused row and bubbles to the list.
    const press = (key: string) => {
      const event = new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true })
      const list = lists()[0].element
      ;(list.contains(document.activeElement) ? document.activeElement! : list).dispatchEvent(event)
      return event
    }
    ;(document.activeElement as HTMLElement | null)?.blur()
    press('ArrowUp')
    expect(document.activeElement).toBe(buttons()[2])
    expect(press('ArrowDown').defaultPrevented).toBe(true)
    expect(document.activeElement).toBe(buttons()[0])
    press('ArrowUp')
    expect(document.activeElement).toBe(buttons()[2])
    press('ArrowDown')
    press('ArrowDown')
    expect(document.activeElement).toBe(buttons()[1])
  })

  it('selects through the guard', async () => {
    guard.setHasUnsavedChanges(true)
    await lists()[0].findAll('button')[1].trigger('click')
    expect(store.selectedGroupId.value).toBeNull()
    expect(guard.showDialog.value).toBe(true)
    guard.handleDiscard()
    expect(store.selectedGroupId.value).toBe('work')
  })

  // The new item takes the editor's place: nothing is created until the question is answered, and Cancel creates
  // nothing at all.
  it('creates groups and templates through the guard', async () => {
    const newTemplate = () => wrapper.findAll('button').find((b) => b.text() === 'New Template')!
    const newGroup = () => wrapper.get('[aria-label="Create group"]')
    const createFrom = async (button: () => ReturnType<typeof newGroup>, name: string) => {
      await button().trigger('click')
      const field = document.body.querySelector('[role="dialog"] input') as HTMLInputElement
      field.value = name
      field.dispatchEvent(new Event('input'))
      field.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter' }))
      await flushPromises()
    }
    store.selectGroup('work')
    await nextTick()
    guard.setHasUnsavedChanges(true)
    await createFrom(newTemplate, 'Draft')
    expect([guard.showDialog.value, bridge.createTemplate.mock.calls.length]).toEqual([true, 0])
    guard.handleCancel()
    expect(bridge.createTemplate).not.toHaveBeenCalled()

    await createFrom(newTemplate, 'Draft')
    bridge.createTemplate.mockResolvedValueOnce({ id: 'draft', name: 'Draft' })
    await guard.handleDiscard()
    expect(bridge.createTemplate).toHaveBeenCalledWith('work', 'Draft')
    expect([store.selectedTemplateId.value, guard.hasUnsavedChanges.value]).toEqual(['draft', false])
    await nextTick()
    expect(rowNames(1)).toEqual(['Team email', 'Report', 'Draft'])

    // A create that fails leaves the editor where it was, so its work is unsaved again.
    const errors = vi.spyOn(console, 'error').mockImplementation(() => {})
    guard.setHasUnsavedChanges(true)
    await createFrom(newGroup, 'Notes')
    bridge.createGroup.mockRejectedValueOnce('Permission denied')
    await guard.handleDiscard()
    expect([store.selectedGroupId.value, guard.hasUnsavedChanges.value]).toEqual(['work', true])
    errors.mockRestore()

    const save = vi.fn(async () => {})
    guard.setSaveCallback(save)
    await createFrom(newGroup, 'Notes')
    bridge.createGroup.mockResolvedValueOnce({ id: 'notes', name: 'notes', templates: [] })
    await guard.handleSave()
    expect(save).toHaveBeenCalledOnce()
    expect([store.selectedGroupId.value, store.selectedTemplateId.value]).toEqual(['notes', null])
    guard.setSaveCallback(null)
  })

  it('sends renames, shows and deletes of rows to the store with their ids', async () => {
    store.selectGroup('work')
    await nextTick()
    bridge.renameTemplate.mockResolvedValue({ id: 'summary', name: 'Summary' })
    bridge.showGroupInFinder.mockResolvedValue(null)
    list(1).vm.$emit('rename', 'report', 'Summary')
    list(0).vm.$emit('showInFinder', 'email')
    await flushPromises()
    expect(bridge.renameTemplate).toHaveBeenCalledWith('work', 'report', 'Summary', undefined)
    expect(bridge.showGroupInFinder).toHaveBeenCalledWith('email')
    expect(rowNames(1)).toEqual(['Team email', 'Summary'])
    vi.restoreAllMocks()
  })
})
