import { flushPromises, mount, type VueWrapper } from '@vue/test-utils'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import type { InputDefinition, InputsMap, Instance } from '@/bridge/records'
import { useConfirm } from '@/composables/useConfirm'
import { usePromptLibrary } from '@/composables/usePromptLibrary'
import { useSaveProblem } from '@/composables/useSaveProblem'
import { useUnsavedChanges } from '@/composables/useUnsavedChanges'
import { type FakeLibrary, installFakeBridge } from '@/testing/fakeBridge'
import { mapOf } from '@/testing/maps'
import TemplateVariantView from './TemplateVariantView.vue'

const CONTENT = 'Write about {{ topic }} in {{ tone }}.\n\n{% if formal %}Dear reader,{% else %}Hey!{% endif %}'
const INPUTS: InputsMap = mapOf<InputDefinition>({
  topic: { type: 'string' },
  tone: { type: 'enum', options: ['warm', 'dry'], default: 'warm' },
  formal: { type: 'boolean' },
})

function variation(id: string, extra: Partial<Instance> = {}): Instance {
  return { id, name: id, content: CONTENT, inputs: INPUTS, values: new Map(), ...extra }
}

const guard = useUnsavedChanges()
let library: FakeLibrary
let wrapper: VueWrapper | undefined

async function view(props: Partial<{ content: string; inputs: InputsMap }> = {}) {
  wrapper = mount(TemplateVariantView, {
    props: { groupId: 'g', templateId: 't', content: CONTENT, inputs: INPUTS, ...props },
    attachTo: document.body,
  })
  await flushPromises()
  return wrapper
}

const button = (w: VueWrapper, text: string) => {
  const found = w.findAll('button').find((b) => b.text().trim() === text)
  if (!found) throw new Error(`no button ${text}`)
  return found
}
const dialogButton = (text: string) =>
  [...document.body.querySelectorAll<HTMLButtonElement>('[role="dialog"] button')].find((b) => b.textContent?.trim() === text)!
const nameField = () => document.getElementById('instance-name') as HTMLInputElement
const typeInto = async (element: HTMLInputElement | HTMLTextAreaElement, text: string) => {
  element.value = text
  element.dispatchEvent(new Event('input'))
  await flushPromises()
}
const preview = (w: VueWrapper) => w.get('[data-variation-preview]')
// The preview is rendered in the markdown worker, a frame or more after its text.
const shows = (condition: () => boolean) => vi.waitUntil(condition, { timeout: 30_000, interval: 5 })

let write: ReturnType<typeof vi.fn>

beforeEach(() => {
  write = vi.fn().mockResolvedValue(undefined)
  Object.defineProperty(navigator, 'clipboard', { value: { writeText: write }, configurable: true })
  library = installFakeBridge()
  library.getInstances.mockResolvedValue([])
  vi.spyOn(console, 'error').mockImplementation(() => {})
})

afterEach(() => {
  wrapper?.unmount()
  wrapper = undefined
  guard.handleCancel()
  guard.setHasUnsavedChanges(false)
  guard.setSaveCallback(null)
  useConfirm().settle(false)
  useSaveProblem().settle('cancel')
  document.body.innerHTML = ''
  vi.useRealTimers()
  vi.restoreAllMocks()
})

// A card's copy and delete buttons are there only while the pointer is over it.
const hoverCard = (w: VueWrapper) => w.get('[data-variation-card]').trigger('pointerover')

describe('list mode', () => {
  it('shows the answer in its order with name, description and date', async () => {
    library.getInstances.mockResolvedValue([
      variation('newer', { name: 'Newer', description: 'about cats', updatedAt: new Date(2025, 0, 31, 8, 5).toISOString() }),
      variation('older', { name: 'Older' }),
    ])
    const w = await view()
    expect(library.getInstances).toHaveBeenCalledWith('g', 't', true)
    const cards = w.findAll('[data-variation-card]')
    expect(cards.map((card) => card.find('h4').text())).toEqual(['Newer', 'Older'])
    expect(cards[0].text()).toContain('about cats')
    expect(cards[0].text()).toContain('Jan 31, 2025, 08:05 AM')
  })

  it('shows the empty state when the list cannot be loaded', async () => {
    library.getInstances.mockRejectedValue('No root folder selected')
    const w = await view()
    expect(w.text()).toContain('No variations yet')
    expect(w.text()).toContain('Create your first variation to save filled template values')
    expect(console.error).toHaveBeenCalledWith('Failed to load instances:', 'No root folder selected')
    await button(w, 'Create Variation').trigger('click')
    expect(w.find('h2').text()).toBe('New Variation')
  })
})

describe('saving through the dialog', () => {
  it('creates with the name as typed and copies of the form, then closes', async () => {
    const created = variation('mine', { name: ' Mine ' })
    library.createInstance.mockResolvedValue(created)
    const w = await view()
    await button(w, 'New Variation').trigger('click')
    await typeInto(w.get('#topic').element as HTMLInputElement, 'cats')
    expect(guard.hasUnsavedChanges.value).toBe(true)

    await button(w, 'Save').trigger('click')
    expect(document.body.querySelector('[role="dialog"] h2')?.textContent).toBe('Save Variation')
    const save = dialogButton('Save')
    expect(save.disabled).toBe(true)
    await typeInto(nameField(), '   ')
    expect(save.disabled).toBe(true)
    await typeInto(nameField(), ' Mine ')
    await typeInto(document.getElementById('instance-description') as HTMLTextAreaElement, 'for the blog')
    expect(save.disabled).toBe(false)
    save.click()
    await flushPromises()

    expect(library.createInstance).toHaveBeenCalledWith('g', 't', ' Mine ', 'for the blog', CONTENT, INPUTS, mapOf({
      topic: 'cats',
      tone: 'warm',
      formal: false,
    }), true)
    expect(document.body.querySelector('[role="dialog"]')).toBeNull()
    expect(guard.hasUnsavedChanges.value).toBe(false)
    expect(w.find('h2').text()).toBe('Mine')
    expect(button(w, 'Update').exists()).toBe(true)
  })

  it('keeps the dialog, its texts and the modified form when the create fails', async () => {
    library.createInstance.mockRejectedValue('disk full')
    const w = await view()
    await button(w, 'New Variation').trigger('click')
    await typeInto(w.get('#topic').element as HTMLInputElement, 'cats')
    await button(w, 'Save').trigger('click')
    await typeInto(nameField(), 'Mine')
    nameField().form!.requestSubmit()
    await flushPromises()
    expect(library.createInstance).toHaveBeenCalledTimes(1)
    expect(nameField().value).toBe('Mine')
    expect(guard.hasUnsavedChanges.value).toBe(true)
    expect(w.find('h2').text()).toBe('New Variation')
  })

  it('shows Saving... and refuses a second save while one runs', async () => {
    let finish!: (value: null) => void
    library.saveInstance.mockReturnValue(new Promise((resolve) => (finish = resolve)))
    library.getInstances.mockResolvedValue([variation('v', { name: 'V', values: mapOf({ topic: 'x' }) })])
    const w = await view()
    await w.get('[data-variation-card]').trigger('click')
    await button(w, 'Update').trigger('click')
    expect(document.body.querySelector('[role="dialog"] h2')?.textContent).toBe('Update Variation')
    expect(nameField().value).toBe('V')
    dialogButton('Update').click()
    await flushPromises()
    expect(dialogButton('Saving...').disabled).toBe(true)
    nameField().form!.requestSubmit()
    finish(null)
    await flushPromises()
    expect(library.saveInstance).toHaveBeenCalledTimes(1)
    expect(library.saveInstance).toHaveBeenCalledWith('g', 't', 'v', 'V', '', CONTENT, INPUTS, mapOf({ topic: 'x', tone: 'warm', formal: false }), undefined)
  })

  it('shows the file as it is on disk when the user loads it over a conflict, and closes the dialog', async () => {
    const stored = variation('v', { name: 'V', values: mapOf({ topic: 'mine', tone: 'warm', formal: false }), version: 'v1' })
    const theirs = variation('v', { name: 'V', values: mapOf({ topic: 'theirs', tone: 'dry', formal: true }), version: 'v2' })
    library.getInstances.mockResolvedValue([stored])
    library.saveInstance.mockResolvedValue({ saved: false, version: 'v2' })
    library.getInstance.mockResolvedValue(theirs)
    const w = await view()
    await w.get('[data-variation-card]').trigger('click')
    await typeInto(w.get('#topic').element as HTMLInputElement, 'edited')
    await button(w, 'Update').trigger('click')
    dialogButton('Update').click()
    await vi.waitFor(() => expect(useSaveProblem().problem.value?.kind).toBe('conflict'))
    useSaveProblem().settle('load')
    await flushPromises()
    expect(library.saveInstance.mock.calls[0][8]).toBe('v1')
    expect(library.getInstance).toHaveBeenCalledWith('g', 't', 'v', true)
    expect((w.get('#topic').element as HTMLInputElement).value).toBe('theirs')
    expect(document.body.querySelector('#instance-name')).toBeNull()
    expect(guard.hasUnsavedChanges.value).toBe(false)
  })
})

describe('editing a stored variation', () => {
  it('shows stored values over the defaults of an input added since, is modified at once, and resets to defaults', async () => {
    const inputs: InputsMap = new Map(INPUTS).set('audience', { type: 'string', default: 'everyone' })
    library.getInstances.mockResolvedValue([
      variation('v', { name: 'V', values: mapOf({ topic: 'dogs', tone: 'dry', formal: true }) }),
    ])
    const w = await view({ content: `${CONTENT} For {{ audience }}.`, inputs })
    await w.get('[data-variation-card]').trigger('click')
    expect((w.get('#topic').element as HTMLInputElement).value).toBe('dogs')
    expect((w.get('#audience').element as HTMLInputElement).value).toBe('everyone')
    expect(guard.hasUnsavedChanges.value).toBe(true)

    await button(w, 'Reset').trigger('click')
    expect((w.get('#topic').element as HTMLInputElement).value).toBe('')
    expect(w.get('#tone').text()).toBe('warm')
  })

  it('is not modified when opened with all values in the form order, and leaves through Back at once', async () => {
    library.getInstances.mockResolvedValue([variation('v', { values: mapOf({ topic: 'x', tone: 'dry', formal: false }) })])
    const w = await view()
    await w.get('[data-variation-card]').trigger('click')
    expect(guard.hasUnsavedChanges.value).toBe(false)
    await button(w, 'Back').trigger('click')
    expect(w.text()).toContain('Saved Variations')
  })

  it('asks the guard on Back: Cancel stays, Discard leaves', async () => {
    const w = await view()
    await button(w, 'New Variation').trigger('click')
    await typeInto(w.get('#topic').element as HTMLInputElement, 'cats')
    await button(w, 'Back').trigger('click')
    expect(guard.showDialog.value).toBe(true)
    guard.handleCancel()
    await flushPromises()
    expect(w.find('h2').text()).toBe('New Variation')
    await button(w, 'Back').trigger('click')
    guard.handleDiscard()
    await flushPromises()
    expect(w.text()).toContain('Saved Variations')
    expect(guard.hasUnsavedChanges.value).toBe(false)
  })
})

describe('saving through the guard', () => {
  it('names a new variation after the current date and time and then moves on', async () => {
    vi.useFakeTimers({ toFake: ['Date'] })
    vi.setSystemTime(new Date(2025, 0, 31, 8, 5, 9))
    library.createInstance.mockResolvedValue(variation('auto'))
    const w = await view()
    await button(w, 'New Variation').trigger('click')
    await typeInto(w.get('#topic').element as HTMLInputElement, 'cats')
    await button(w, 'Back').trigger('click')
    await guard.handleSave()
    await flushPromises()
    expect(library.createInstance).toHaveBeenCalledWith(
      'g', 't', `Variation ${new Date(2025, 0, 31, 8, 5, 9).toLocaleString()}`, '', CONTENT, INPUTS,
      mapOf({ topic: 'cats', tone: 'warm', formal: false }), true,
    )
    expect(w.text()).toContain('Saved Variations')
    expect(guard.hasUnsavedChanges.value).toBe(false)
  })

  it('saves an open variation under its stored name and description', async () => {
    library.getInstances.mockResolvedValue([variation('v', { name: 'Stored', description: 'kept', values: mapOf({ topic: 'x' }) })])
    library.saveInstance.mockResolvedValue(null)
    const w = await view()
    await w.get('[data-variation-card]').trigger('click')
    await guard.handleSave()
    expect(library.saveInstance).toHaveBeenCalledWith('g', 't', 'v', 'Stored', 'kept', CONTENT, INPUTS, mapOf({
      topic: 'x',
      tone: 'warm',
      formal: false,
    }), undefined)
  })

  // The sidebar's rename of the template moves its files, not the user's work: the open form stays as typed.
  it('keeps an open, modified variation through a rename of its template, and saves it under the new ids', async () => {
    library.getRootFolder.mockResolvedValue(null)
    let store!: ReturnType<typeof usePromptLibrary>
    mount({ setup: () => void (store = usePromptLibrary()), render: () => null })
    store.groups.value = [{ id: 'g', name: 'g', templates: [{ id: 't', name: 'T' }] }]
    library.getInstances.mockResolvedValue([variation('v', { name: 'Stored', values: mapOf({ topic: 'x' }) })])
    const w = await view()
    await w.get('[data-variation-card]').trigger('click')
    await typeInto(w.get('#topic').element as HTMLInputElement, 'cats')

    library.renameTemplate.mockResolvedValue({ id: 'renamed', name: 'Renamed' })
    await store.renameTemplate('g', 't', 'Renamed')
    await w.setProps({ templateId: 'renamed' })
    await flushPromises()
    expect(library.getInstances).toHaveBeenLastCalledWith('g', 'renamed', true)
    expect([(w.get('#topic').element as HTMLInputElement).value, guard.hasUnsavedChanges.value]).toEqual(['cats', true])

    library.saveInstance.mockResolvedValue(null)
    await guard.handleSave()
    expect(library.saveInstance).toHaveBeenCalledWith(
      'g', 'renamed', 'v', 'Stored', '', CONTENT, INPUTS, mapOf({ topic: 'cats', tone: 'warm', formal: false }), undefined,
    )
  })

  it('stops the move when the save fails, keeping the typed values', async () => {
    library.createInstance.mockRejectedValue('disk full')
    const w = await view()
    await button(w, 'New Variation').trigger('click')
    await typeInto(w.get('#topic').element as HTMLInputElement, 'cats')
    await button(w, 'Back').trigger('click')
    await expect(guard.handleSave()).rejects.toThrow()
    await flushPromises()
    expect(w.find('h2').text()).toBe('New Variation')
    expect((w.get('#topic').element as HTMLInputElement).value).toBe('cats')
    expect(guard.hasUnsavedChanges.value).toBe(true)
  })
})

describe('input names that object keys reorder or drop', () => {
  // Inputs declared b, 10, __proto__, none used in the text: the form keeps the map's order.
  const names = ['b', '10', '__proto__']
  const inputs: InputsMap = new Map(names.map((name) => [name, { type: 'string', default: `${name}!` }]))
  const content = 'Only {{ __proto__ }} and {{ 007 }}'
  const fields = (w: VueWrapper) => w.findAll('label').map((label) => label.attributes('for'))

  it('shows the fields in the map order and sends values and inputs in that order', async () => {
    library.createInstance.mockResolvedValue(variation('auto'))
    const w = await view({ content: 'none here', inputs })
    await button(w, 'New Variation').trigger('click')
    expect(fields(w)).toEqual(names)
    await typeInto(w.get('[id="__proto__"]').element as HTMLInputElement, 'typed')
    await button(w, 'Back').trigger('click')
    await guard.handleSave()
    const [sentInputs, sentValues] = library.createInstance.mock.calls[0].slice(5) as [InputsMap, Map<string, unknown>]
    expect([...sentInputs.keys()]).toEqual(names)
    expect([...sentValues]).toEqual([['b', 'b!'], ['10', '10!'], ['__proto__', 'typed']])
  })

  it('opens a stored variation in its order unmodified, and copies it with every stored name', async () => {
    const values = new Map([['b', 'B'], ['10', 'ten'], ['__proto__', 'proto'], ['007', 'bond']])
    library.getInstances.mockResolvedValue([variation('v', { values })])
    const w = await view({ content, inputs: new Map([...inputs, ['007', { type: 'string' }]]) })
    await hoverCard(w)
    await w.get('[title="Copy to clipboard"]').trigger('click')
    await flushPromises()
    expect(write).toHaveBeenCalledWith('Only proto and bond')
    await w.get('[data-variation-card]').trigger('click')
    expect(guard.hasUnsavedChanges.value).toBe(false)
    expect((w.get('[id="__proto__"]').element as HTMLInputElement).value).toBe('proto')
    expect(fields(w)).toEqual(['__proto__', '007', 'b', '10'])
  })
})

describe('copy', () => {
  it('copies a card with its stored values only, shows Copied! for 2000 ms and does not open it', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout'] })
    library.getInstances.mockResolvedValue([variation('v', { values: mapOf({ topic: 'cats', formal: true }) })])
    const w = await view({ content: `${CONTENT} For {{ audience }}.`, inputs: new Map(INPUTS).set('audience', { type: 'string', default: 'all' }) })
    await hoverCard(w)
    const copy = w.get('[title="Copy to clipboard"]')
    await copy.trigger('click')
    await flushPromises()
    expect(write).toHaveBeenCalledWith('Write about cats in {{ tone }}.\nDear reader, For {{ audience }}.')
    expect(w.text()).toContain('Saved Variations')
    expect(w.find('[title="Copied!"]').exists()).toBe(true)
    vi.advanceTimersByTime(1999)
    await flushPromises()
    expect(w.find('[title="Copied!"]').exists()).toBe(true)
    vi.advanceTimersByTime(1)
    await flushPromises()
    expect(w.find('[title="Copy to clipboard"]').exists()).toBe(true)
  })

  it('copies the form with defaults in edit mode; a refused write shows nothing', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout'] })
    write.mockRejectedValueOnce(new Error('denied'))
    const w = await view()
    await button(w, 'New Variation').trigger('click')
    await button(w, 'Copy').trigger('click')
    await flushPromises()
    expect(button(w, 'Copy').exists()).toBe(true)
    await button(w, 'Copy').trigger('click')
    await flushPromises()
    expect(write).toHaveBeenLastCalledWith('Write about  in warm.\nHey!')
    expect(button(w, 'Copied!').exists()).toBe(true)
    vi.advanceTimersByTime(2000)
    await flushPromises()
    expect(button(w, 'Copy').exists()).toBe(true)
  })
})

describe('delete from a card', () => {
  it('asks first and deletes only on yes', async () => {
    library.getInstances.mockResolvedValue([variation('v', { name: 'Mine' })])
    library.deleteInstance.mockResolvedValue(null)
    const { question, settle } = useConfirm()
    const w = await view()
    await hoverCard(w)
    await w.get('[title="Delete variation"]').trigger('click')
    expect(question.value).toBe('Delete variation "Mine"?')
    expect(w.text()).toContain('Saved Variations')
    settle(false)
    await flushPromises()
    expect(library.deleteInstance).not.toHaveBeenCalled()
    await w.get('[title="Delete variation"]').trigger('click')
    settle(true)
    await flushPromises()
    expect(library.deleteInstance).toHaveBeenCalledWith('g', 't', 'v')
    expect(library.getInstances).toHaveBeenCalledTimes(2)
  })
})

describe('preview', () => {
  it('marks filled and empty values and the taken and excluded branch', async () => {
    const w = await view()
    await button(w, 'New Variation').trigger('click')
    await shows(() => preview(w).find('.condition-block-active').exists())
    const html = preview(w)
    expect(html.get('.variant-placeholder').text()).toBe('[Topic]')
    expect(html.get('.variant-filled').text()).toBe('warm')
    expect(html.get('.condition-block-excluded .condition-block-label').text()).toBe('✗ Formal')
    expect(html.get('.condition-block-excluded .variant-excluded').text()).toBe('Dear reader,')
    expect(html.get('.condition-block-active .condition-block-label').text()).toBe('✓ Formal')
    expect(html.get('.condition-block-active .condition-block-content').text()).toBe('Hey!')
  })

  it('shows markup and link syntax in values as text or a safe link, never as live markup', async () => {
    const w = await view({
      content: '{{ topic }} [md]({{ link }}) <a href="{{ tone }}">raw</a>',
      inputs: mapOf({ topic: { type: 'string' }, link: { type: 'string' }, tone: { type: 'string' } }),
    })
    await button(w, 'New Variation').trigger('click')
    await typeInto(w.get('#topic').element as HTMLInputElement, '<img src=x onerror="window.hacked=1"><script>window.hacked=2</script>')
    await typeInto(w.get('#link').element as HTMLInputElement, 'javascript:alert(1)')
    // Inside the raw link's quotes the value is attribute text; the preview's markup must not let it out.
    await typeInto(w.get('#tone').element as HTMLInputElement, '<img src=x onerror=alert(1)>')
    await shows(() => !!preview(w).element.querySelector('a[href*="%%FILLED_START%%<img"]'))
    const html = preview(w).element
    expect(html.querySelector('img, script, [onerror]')).toBeNull()
    for (const link of html.querySelectorAll('a')) expect(link.getAttribute('href') ?? '').not.toMatch(/^javascript:/i)
    expect(html.querySelector('a[href*="%%FILLED_START%%<img"]')?.textContent).toBe('raw')
  })
  it('after a field change shows what a fresh render shows, keeping the untouched paragraphs', async () => {
    const content = 'First {{ tone }}.\n\n{% if formal %}Dear {{ topic }},\n\nmore{% endif %}\n\nLast {{ topic }}.'
    const w = await view({ content })
    await button(w, 'New Variation').trigger('click')
    await shows(() => preview(w).text().includes('Last'))
    const first = preview(w).element.firstElementChild
    await typeInto(w.get('#topic').element as HTMLInputElement, 'cats')
    await w.get('[role="switch"]').trigger('click')
    await flushPromises()
    const fresh = mount(TemplateVariantView, { props: { groupId: 'g', templateId: 't', content, inputs: INPUTS } })
    await flushPromises()
    await button(fresh, 'New Variation').trigger('click')
    await typeInto(fresh.get('#topic').element as HTMLInputElement, 'cats')
    await fresh.get('[role="switch"]').trigger('click')
    await flushPromises()
    await shows(() => [w, fresh].every((shown) => preview(shown).text().includes('Dear cats') && preview(shown).text().includes('Last cats')))
    expect(preview(w).element.innerHTML).toBe(preview(fresh).element.innerHTML)
    expect(preview(w).element.firstElementChild).toBe(first)
    expect(preview(w).text()).toContain('Dear cats')
    fresh.unmount()
  })
})

describe('following the props', () => {
  it('resets the form when the definitions change and reloads when the template changes', async () => {
    library.getInstances.mockResolvedValue([variation('v', { values: mapOf({ topic: 'dogs' }) })])
    const w = await view()
    await w.get('[data-variation-card]').trigger('click')
    await w.setProps({ inputs: new Map(INPUTS).set('topic', { type: 'string', default: 'fresh' }) })
    expect((w.get('#topic').element as HTMLInputElement).value).toBe('fresh')

    library.getInstances.mockResolvedValue([])
    await w.setProps({ templateId: 'other' })
    await flushPromises()
    expect(library.getInstances).toHaveBeenLastCalledWith('g', 'other', true)
    expect(w.text()).toContain('No variations yet')
  })

  it("leaves nothing unsaved when an untouched form's template changes, while and after the new list loads", async () => {
    const w = await view()
    await button(w, 'New Variation').trigger('click')
    let answer!: (list: Instance[]) => void
    library.getInstances.mockReturnValue(new Promise((resolve) => (answer = resolve)))
    await w.setProps({ templateId: 'beta', inputs: mapOf<InputDefinition>({ topic: { type: 'string', default: 'dogs' } }) })
    expect(guard.hasUnsavedChanges.value).toBe(false)
    answer([])
    await flushPromises()
    expect(w.text()).toContain('No variations yet')
    expect(guard.hasUnsavedChanges.value).toBe(false)
  })

  it('renders with the given text, not the stored one', async () => {
    const w = await view()
    await button(w, 'New Variation').trigger('click')
    await w.setProps({ content: 'Only {{ topic }} now' })
    await shows(() => preview(w).text() === 'Only [Topic] now')
  })
})
