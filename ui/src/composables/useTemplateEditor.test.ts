import { flushPromises } from '@vue/test-utils'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { type EffectScope, effectScope } from 'vue'
import { writeJson } from '@/bridge/orderedJson'
import type { InputsMap, Template } from '@/bridge/records'
import { installFakeBridge } from '@/testing/fakeBridge'
import { mapOf } from '@/testing/maps'
import type { TemplateRead, TemplateSave } from './usePromptLibrary'
import { type ConflictAnswer, useSaveProblem } from './useSaveProblem'
import { inputsForSaving, useTemplateEditor } from './useTemplateEditor'

const store = vi.hoisted(() => ({
  getTemplateContent: vi.fn(),
  saveTemplate: vi.fn(),
}))
// The rest of the module stays real: its rename notices reach the editor as in the page.
vi.mock('./usePromptLibrary', async (original) => ({ ...(await original<object>()), usePromptLibrary: () => store }))

const saved: TemplateSave = { status: 'saved' }
const problems = useSaveProblem()

const auto = { type: 'string', default: '', description: '' }

/** A promise with its resolve function, to answer a command when the test decides. */
function deferred<T>() {
  let resolve!: (value: T) => void
  const promise = new Promise<T>((done) => (resolve = done))
  return { promise, resolve }
}

// Each editor lives in a scope that ends with its test, so no editor of an earlier test answers a rename.
const scopes: EffectScope[] = []
function newEditor() {
  const scope = effectScope()
  scopes.push(scope)
  return scope.run(useTemplateEditor)!
}

async function openEditor(template: Template) {
  const editor = newEditor()
  store.getTemplateContent.mockResolvedValueOnce({ template })
  await editor.loadTemplate('g', template.id)
  return editor
}

beforeEach(() => {
  store.getTemplateContent.mockReset()
  store.saveTemplate.mockReset()
})
afterEach(() => {
  problems.settle('cancel')
  for (const scope of scopes.splice(0)) scope.stop()
})

describe('modified state', () => {
  const template: Template = {
    id: 't',
    name: 'T',
    content: 'Hi {{ a }} {{ b }}',
    inputs: mapOf({ a: { type: 'string', default: 'x' }, b: { type: 'number' } }),
  }
  it.each<[string, (editor: ReturnType<typeof useTemplateEditor>) => void, boolean]>([
    ['nothing changed', () => {}, false],
    ['text changed', (e) => e.updateContent('Hi {{ a }} {{ b }}!'), true],
    ['text changed and changed back', (e) => (e.updateContent('x'), e.updateContent('Hi {{ a }} {{ b }}')), false],
    ['name changed', (e) => (e.templateName.value = 'U'), true],
    ['a default changed', (e) => e.updateInput('a', { type: 'string', default: 'y' }), true],
    ['keys in another order', (e) => (e.inputs.value = mapOf({ b: { type: 'number' }, a: { type: 'string', default: 'x' } })), true],
    ['a field without a value', (e) => e.updateInput('b', { type: 'number', description: undefined }), false],
    ['an unknown name updated', (e) => e.updateInput('zzz', { type: 'string' }), false],
  ])('%s', async (_name, change, dirty) => {
    const editor = await openEditor(template)
    change(editor)
    expect(editor.isDirty.value).toBe(dirty)
  })
})

describe('placeholder list', () => {
  const template: Template = { id: 't', name: 'T', content: '{{ a }} {{ b }}', inputs: mapOf({ a: auto, b: auto, c: auto }) }
  it.each<[string, (editor: ReturnType<typeof useTemplateEditor>) => void, string[], boolean]>([
    ['text around the placeholders typed', (e) => e.updateContent('x {{ a }} y {{b}}'), ['a', 'b'], true],
    ['a name repeated', (e) => e.updateContent('{{ a }} {{ b }} {{ a }}'), ['a', 'b'], true],
    ['a default changed', (e) => e.updateInput('a', { type: 'number' }), ['a', 'b'], true],
    ['names in another order', (e) => e.updateContent('{{ b }} {{ a }}'), ['b', 'a'], false],
    ['a name added', (e) => e.updateContent('{{ a }} {{ b }} {{ c }}'), ['a', 'b', 'c'], false],
    ['a used input removed', (e) => e.removeInput('a'), ['a', 'b'], false],
  ])('%s', async (_name, change, names, kept) => {
    const editor = await openEditor(template)
    const before = editor.placeholders.value
    change(editor)
    expect(editor.placeholderNames.value).toEqual(names)
    expect(editor.placeholders.value.every((entry) => entry.isDefined)).toBe(true)
    expect(editor.placeholders.value === before).toBe(kept)
  })
})

describe('automatic definitions', () => {
  it('defines placeholders, then condition variables, at once on opening', async () => {
    const editor = await openEditor({
      id: 't',
      name: 'T',
      content: '{% if flag %}{{ b }}{% endif %} {{ a }}',
      inputs: mapOf({ a: { type: 'number' } }),
    })
    expect([...editor.inputs.value]).toEqual([['a', { type: 'number' }], ['b', auto], ['flag', auto]])
    expect(editor.placeholders.value).toEqual([
      { name: 'b', isDefined: true },
      { name: 'a', isDefined: true },
      { name: 'flag', isDefined: true },
    ])
    expect(editor.isDirty.value).toBe(true)
  })

  it('defines every complete intermediate name typed letter by letter', async () => {
    const editor = await openEditor({ id: 't', name: 'T', content: '{{ title }}', inputs: mapOf({ title: auto }) })
    for (const text of ['{{ titl }}', '{{ tit }}', '{{ tit2 }}']) editor.updateContent(text)
    expect([...editor.inputs.value.keys()]).toEqual(['title', 'titl', 'tit', 'tit2'])
    expect(editor.placeholderNames.value).toEqual(['tit2'])
  })

  it('adds nothing while a load is under way', async () => {
    const editor = newEditor()
    const answer = deferred<TemplateRead>()
    store.getTemplateContent.mockReturnValueOnce(answer.promise)
    const loading = editor.loadTemplate('g', 't')
    editor.updateContent('{{ typed }}')
    expect(editor.inputs.value.size).toBe(0)
    answer.resolve({ template: { id: 't', name: 'T', content: '{{ loaded }}' } })
    await loading
    expect([...editor.inputs.value.keys()]).toEqual(['loaded'])
  })
})

describe('loading', () => {
  it('applies only the latest load, and keeps everything but says why when a load fails', async () => {
    const editor = newEditor()
    const first = deferred<TemplateRead>()
    const second = deferred<TemplateRead>()
    store.getTemplateContent.mockReturnValueOnce(first.promise).mockReturnValueOnce(second.promise)
    const loadA = editor.loadTemplate('g', 'a')
    const loadB = editor.loadTemplate('g', 'b')
    second.resolve({ template: { id: 'b', name: 'B', content: 'bee' } })
    await loadB
    expect(editor.isLoading.value).toBe(false)
    editor.updateContent('bee typed')
    first.resolve({ error: 'stale' })
    await loadA
    expect([editor.currentTemplateId.value, editor.templateContent.value, editor.isLoading.value]).toEqual([
      'b',
      'bee typed',
      false,
    ])

    expect(editor.loadError.value).toBeNull()

    store.getTemplateContent.mockResolvedValueOnce({ error: 'No such file or directory (os error 2)' })
    await editor.loadTemplate('g', 'missing')
    expect([editor.currentTemplateId.value, editor.templateName.value, editor.templateContent.value]).toEqual([
      'b',
      'B',
      'bee typed',
    ])
    expect(editor.isDirty.value).toBe(true)
    expect(editor.loadError.value).toBe('No such file or directory (os error 2)')
    store.getTemplateContent.mockResolvedValueOnce({ template: { id: 'b', name: 'B', content: 'bee' } })
    await editor.loadTemplate('g', 'b')
    expect(editor.loadError.value).toBeNull()
  })
})

describe('opening', () => {
  it('reads the held template again when it is opened after another one failed to open', async () => {
    const editor = await openEditor({ id: 'a', name: 'A', content: 'aye' })
    // The held ids, while they are shown: nothing to read.
    await editor.openTemplate('g', 'a')
    expect(store.getTemplateContent).toHaveBeenCalledTimes(1)

    store.getTemplateContent.mockResolvedValueOnce({ error: 'No such file or directory (os error 2)' })
    await editor.openTemplate('g', 'b')
    expect([editor.currentTemplateId.value, editor.loadError.value]).toEqual(['a', 'No such file or directory (os error 2)'])

    store.getTemplateContent.mockResolvedValueOnce({ template: { id: 'a', name: 'A', content: 'aye, as on disk' } })
    await editor.openTemplate('g', 'a')
    expect(store.getTemplateContent).toHaveBeenLastCalledWith('g', 'a')
    expect([editor.loadError.value, editor.templateContent.value]).toEqual([null, 'aye, as on disk'])
  })
})

describe('saving', () => {
  it('sends inputs by first use with only the stored fields, and keeps its own order', async () => {
    const inputs = mapOf({
      b: { type: 'string', default: 'B', extra: 1 },
      a: { type: 'enum', options: ['x', 'y'], description: 'd' },
      c: { type: 'boolean', default: false },
    }) as unknown as InputsMap
    const editor = await openEditor({
      id: 't',
      name: 'T',
      content: 'x {{a}} {% if c %}{{ b }}{% endif %} {{ a }}',
      inputs,
    })
    store.saveTemplate.mockResolvedValueOnce(saved)
    editor.updateContent(`${editor.templateContent.value}.`)
    await editor.saveTemplate()

    const [groupId, templateId, name, content, sent] = store.saveTemplate.mock.calls[0]
    expect([groupId, templateId, name, content]).toEqual(['g', 't', 'T', 'x {{a}} {% if c %}{{ b }}{% endif %} {{ a }}.'])
    expect(writeJson(sent)).toBe(
      '{"a":{"type":"enum","description":"d","options":["x","y"]},"b":{"type":"string","default":"B"},"c":{"type":"boolean","default":false}}',
    )
    expect([...editor.inputs.value.keys()]).toEqual(['b', 'a', 'c'])
    expect(editor.isDirty.value).toBe(false)
    expect(editor.isSaving.value).toBe(false)
  })

  it.each<[string, TemplateSave, boolean]>([
    ['fails', { status: 'failed', error: 'Permission denied (os error 13)' }, false],
    ['succeeds', saved, true],
  ])('keeps the editor modified when the save %s, and shows the failure', async (_name, answer, ok) => {
    const editor = await openEditor({ id: 't', name: 'T', content: 'plain' })
    editor.updateContent('plain, edited')
    store.saveTemplate.mockResolvedValueOnce(answer)
    expect(await editor.saveTemplate()).toBe(ok)
    expect(store.saveTemplate.mock.calls[0][4]).toBeNull()
    expect([editor.isDirty.value, editor.templateContent.value]).toEqual([!ok, 'plain, edited'])
    expect(problems.problem.value).toEqual(
      ok ? null : { kind: 'failure', subject: 'the template "T"', error: 'Permission denied (os error 13)' },
    )
    // The saved copy is unchanged by a failed save: going back to the loaded text is unmodified again.
    editor.updateContent('plain')
    expect(editor.isDirty.value).toBe(ok)
  })

  // The file changed on disk after it was read: the version each save names, and what the editor holds afterwards.
  it.each<[ConflictAnswer, boolean, (string | undefined)[], string, boolean]>([
    ['overwrite', true, ['v1', 'theirs', 'v2'], 'mine', false],
    ['load', true, ['v1', 'theirs'], 'theirs', false],
    ['cancel', false, ['v1', 'v1'], 'mine', true],
  ])('asks when the file changed on disk; %s', async (choice, answered, versions, text, dirty) => {
    const editor = await openEditor({ id: 't', name: 'T', content: 'as read', version: 'v1' })
    editor.updateContent('mine')
    store.saveTemplate
      .mockResolvedValueOnce({ status: 'changed', version: 'theirs' })
      .mockResolvedValueOnce({ status: 'saved', version: 'v2' })
    store.getTemplateContent.mockResolvedValueOnce({ template: { id: 't', name: 'T', content: 'theirs', version: 'theirs' } })
    const saving = editor.saveTemplate()
    await vi.waitFor(() => expect(problems.problem.value).toEqual({ kind: 'conflict', subject: 'the template "T"' }))
    expect(editor.isSaving.value).toBe(true)
    problems.settle(choice)
    expect(await saving).toBe(answered)
    expect([editor.templateContent.value, editor.isDirty.value]).toEqual([text, dirty])

    // The next save names the version the editor now holds.
    editor.updateContent(`${editor.templateContent.value}!`)
    store.saveTemplate.mockResolvedValueOnce(saved)
    await editor.saveTemplate()
    expect(store.saveTemplate.mock.calls.map((call) => call[5])).toEqual(versions)
  })

  it('stays modified when the text changes during the save, and does nothing without a template', async () => {
    const idle = newEditor()
    await idle.saveTemplate()
    expect(store.saveTemplate).not.toHaveBeenCalled()

    const editor = await openEditor({ id: 't', name: 'T', content: 'one' })
    editor.updateContent('two')
    const answer = deferred<TemplateSave>()
    store.saveTemplate.mockReturnValueOnce(answer.promise)
    const saving = editor.saveTemplate()
    expect(editor.isSaving.value).toBe(true)
    editor.updateContent('three')
    answer.resolve(saved)
    await saving
    expect(editor.isDirty.value).toBe(true)
    editor.updateContent('two')
    expect(editor.isDirty.value).toBe(false)
  })
})

describe('renames', () => {
  // The real store sends the renames; the editor's reads and saves still go to the fake one above.
  const rename = async (which: 'group' | 'template', templateId: string, answer: object) => {
    const actual = await vi.importActual<typeof import('./usePromptLibrary')>('./usePromptLibrary')
    const library = actual.usePromptLibrary()
    const bridge = installFakeBridge()
    library.groups.value = [{ id: 'g', name: 'g', templates: [{ id: 't', name: 'T' }, { id: 'other', name: 'Other' }] }]
    if (which === 'group') {
      bridge.renameGroup.mockResolvedValueOnce(answer)
      await library.renameGroup('g', 'New G')
    } else {
      bridge.renameTemplate.mockResolvedValueOnce(answer)
      await library.renameTemplate('g', templateId, 'New name')
    }
    delete window.electronAPI
    return which === 'template' ? bridge.renameTemplate.mock.calls[0] : null
  }

  // The back end answers the rewritten file's version only when the file held the version the rename named, so a
  // change made elsewhere before the rename is still asked about at the next save.
  it.each([
    ['its group', 'group', 't', { id: 'new-g', name: 'new-g', templates: [] }, ['new-g', 't', 'T'], 'loaded'],
    ['it', 'template', 't', { id: 'new-name', name: 'New name', version: 'renamed' }, ['g', 'new-name', 'New name'], 'renamed'],
    ['it, keeping its id', 'template', 't', { id: 't', name: 'New name', version: 'renamed' }, ['g', 't', 'New name'], 'renamed'],
    ['it, changed elsewhere first', 'template', 't', { id: 'new-name', name: 'New name' }, ['g', 'new-name', 'New name'], 'loaded'],
    ['another template', 'template', 'other', { id: 'new-name', name: 'New name' }, ['g', 't', 'T'], 'loaded'],
  ] as const)('a rename of %s keeps the edits, unsaved, and the save goes where the files are', async (_, which, id, answer, where, named) => {
    const editor = await openEditor({ id: 't', name: 'T', content: 'one', version: 'loaded' })
    editor.updateContent('one, edited')
    const sent = await rename(which, id, answer)
    // A rename names the version only of the template this editor holds.
    expect(sent?.[3]).toBe(which === 'template' && id === 't' ? 'loaded' : undefined)
    await editor.openTemplate(where[0], where[1])
    await flushPromises()
    expect(store.getTemplateContent).toHaveBeenCalledTimes(1)
    expect([editor.templateContent.value, editor.isDirty.value]).toEqual(['one, edited', true])

    store.saveTemplate.mockResolvedValueOnce(saved)
    await editor.saveTemplate()
    expect(store.saveTemplate).toHaveBeenCalledWith(...where, 'one, edited', null, named)
    expect(editor.isDirty.value).toBe(false)
  })
})

describe('inputsForSaving', () => {
  it('leaves unset fields out and copies lists', () => {
    const options = ['a']
    const sent = inputsForSaving(mapOf({ x: { type: 'enum', options, default: undefined } }), '{{ x }}')
    expect(writeJson(sent)).toBe('{"x":{"type":"enum","options":["a"]}}')
    expect(sent.get('x')!.options).not.toBe(options)
  })
})

describe('input names that object keys reorder or drop', () => {
  // Declared b, 10, then names of Object.prototype and a number with leading zeros; "__proto__" only in the text.
  const declared = ['b', '10', 'constructor', 'toString', '007']
  const template: Template = {
    id: 't',
    name: 'T',
    content: '{{ __proto__ }} {{ 007 }} {{ b }} {{ 10 }}{% if constructor %}{% endif %}',
    inputs: new Map(declared.map((name) => [name, { type: 'string', default: name }])),
  }
  const names = (inputs: InputsMap) => [...inputs.keys()]

  it('keeps every name in order through opening, the automatic definition, edits and the save', async () => {
    const editor = await openEditor(template)
    expect(names(editor.inputs.value)).toEqual([...declared, '__proto__'])
    expect(editor.inputs.value.get('__proto__')).toEqual(auto)
    expect(editor.placeholders.value.every((entry) => entry.isDefined)).toBe(true)

    editor.addInput('2024', { type: 'number' })
    editor.updateInput('10', { type: 'string', default: 'ten' })
    editor.removeInput('toString')
    expect(names(editor.inputs.value)).toEqual(['b', '10', 'constructor', '007', '__proto__', '2024'])

    store.saveTemplate.mockResolvedValueOnce(saved)
    await editor.saveTemplate()
    const sent = store.saveTemplate.mock.calls[0][4] as InputsMap
    expect(names(sent)).toEqual(['__proto__', '007', 'b', '10', 'constructor', '2024'])
    expect(sent.get('10')).toEqual({ type: 'string', default: 'ten' })
    expect(names(editor.inputs.value)).toEqual(['b', '10', 'constructor', '007', '__proto__', '2024'])
    expect(editor.isDirty.value).toBe(false)
  })

  it('counts a change of order among such names as a change', async () => {
    const editor = await openEditor(template)
    store.saveTemplate.mockResolvedValueOnce(saved)
    await editor.saveTemplate()
    const [first, ...rest] = editor.inputs.value
    editor.inputs.value = new Map([...rest, first])
    expect(editor.isDirty.value).toBe(true)
  })
})
