import { beforeEach, describe, expect, it, vi } from 'vitest'
import { invokeText } from '@/shell'
import { writeJson } from './orderedJson'
import { promptLibrary } from './promptLibrary'
import type { PromptLibrary } from './types'

vi.mock('@/shell', () => ({ invokeText: vi.fn() }))
const invokeMock = vi.mocked(invokeText)
// The commands that answer records with maps ask for them as pairs.
const PAIRS = { mapsAsPairs: true }

const inputs = new Map([['topic', { type: 'string', default: 'cats' }]])
const values = new Map<string, unknown>([['topic', 'dogs'], ['count', 3]])

// member, parameters, command, the exact argument object sent
const cases: [keyof PromptLibrary, unknown[], string, Record<string, unknown>][] = [
  ['checkAccess', ['/lib'], 'check_access', { folderPath: '/lib' }],
  ['openPrivacySettings', [], 'open_privacy_settings', {}],
  ['selectRootFolder', [], 'select_root_folder', {}],
  ['getRootFolder', [], 'get_root_folder', {}],
  ['setRootFolder', ['/lib'], 'set_root_folder', { folderPath: '/lib' }],
  ['getGroups', [], 'get_groups', {}],
  ['createGroup', ['Work'], 'create_group', { name: 'Work' }],
  ['deleteGroup', ['work'], 'delete_group', { groupId: 'work' }],
  ['renameGroup', ['work', 'Jobs'], 'rename_group', { groupId: 'work', newName: 'Jobs' }],
  ['showGroupInFinder', ['work'], 'show_group_in_finder', { groupId: 'work' }],
  ['getTemplates', ['work'], 'get_templates', { groupId: 'work' }],
  ['getTemplate', ['work', 'mail'], 'get_template', { groupId: 'work', templateId: 'mail', ...PAIRS }],
  ['createTemplate', ['work', 'Mail'], 'create_template', { groupId: 'work', name: 'Mail' }],
  ['deleteTemplate', ['work', 'mail'], 'delete_template', { groupId: 'work', templateId: 'mail' }],
  ['renameTemplate', ['work', 'mail', 'Post'], 'rename_template', { groupId: 'work', templateId: 'mail', newName: 'Post', ...PAIRS }],
  ['renameTemplate', ['work', 'mail', 'Post', 'v7'], 'rename_template',
    { groupId: 'work', templateId: 'mail', newName: 'Post', expectedVersion: 'v7', ...PAIRS }],
  ['showTemplateInFinder', ['work', 'mail'], 'show_template_in_finder', { groupId: 'work', templateId: 'mail' }],
  ['saveTemplate', ['work', 'mail', 'Mail', 'Hi {{ topic }}', inputs], 'save_template',
    { groupId: 'work', templateId: 'mail', name: 'Mail', content: 'Hi {{ topic }}', inputs }],
  ['saveTemplate', ['work', 'mail', 'Mail', 'Hi'], 'save_template',
    { groupId: 'work', templateId: 'mail', name: 'Mail', content: 'Hi', inputs: null }],
  ['saveTemplate', ['work', 'mail', 'Mail', 'Hi', null, 'v7'], 'save_template',
    { groupId: 'work', templateId: 'mail', name: 'Mail', content: 'Hi', inputs: null, expectedVersion: 'v7' }],
  ['getTemplate', ['work', 'mail', true], 'get_template', { groupId: 'work', templateId: 'mail', withVersion: true, ...PAIRS }],
  ['getInstances', ['work', 'mail'], 'get_instances', { groupId: 'work', templateId: 'mail', ...PAIRS }],
  ['getInstances', ['work', 'mail', true], 'get_instances', { groupId: 'work', templateId: 'mail', withVersion: true, ...PAIRS }],
  ['getInstance', ['work', 'mail', 'v1'], 'get_instance', { groupId: 'work', templateId: 'mail', instanceId: 'v1', ...PAIRS }],
  ['createInstance', ['work', 'mail', 'Dogs', 'about dogs', 'Hi dogs', inputs, values], 'create_instance',
    { groupId: 'work', templateId: 'mail', name: 'Dogs', description: 'about dogs', content: 'Hi dogs', inputs, values, ...PAIRS }],
  ['saveInstance', ['work', 'mail', 'v1', 'Dogs', '', 'Hi dogs', inputs, values], 'save_instance',
    { groupId: 'work', templateId: 'mail', instanceId: 'v1', name: 'Dogs', description: '', content: 'Hi dogs', inputs, values }],
  ['getInstance', ['work', 'mail', 'v1', true], 'get_instance',
    { groupId: 'work', templateId: 'mail', instanceId: 'v1', withVersion: true, ...PAIRS }],
  ['createInstance', ['work', 'mail', 'Dogs', '', 'Hi', inputs, values, true], 'create_instance',
    { groupId: 'work', templateId: 'mail', name: 'Dogs', description: '', content: 'Hi', inputs, values, withVersion: true,
      ...PAIRS }],
  ['saveInstance', ['work', 'mail', 'v1', 'Dogs', '', 'Hi', inputs, values, 'v7'], 'save_instance',
    { groupId: 'work', templateId: 'mail', instanceId: 'v1', name: 'Dogs', description: '', content: 'Hi', inputs, values,
      expectedVersion: 'v7' }],
  ['deleteInstance', ['work', 'mail', 'v1'], 'delete_instance', { groupId: 'work', templateId: 'mail', instanceId: 'v1' }],
  ['checkICloudStatus', ['/lib'], 'check_icloud_status', { folderPath: '/lib' }],
  ['checkICloudStatus', [], 'check_icloud_status', { folderPath: null }],
  ['forceICloudSync', ['/lib'], 'force_icloud_sync', { folderPath: '/lib' }],
  ['forceICloudSync', [null], 'force_icloud_sync', { folderPath: null }],
  ['fetchTemplateFromUrl', ['https://example.com/t.md'], 'fetch_template_from_url', { url: 'https://example.com/t.md', ...PAIRS }],
  ['importTemplate', ['work', 'Mail', 'Hi', inputs], 'import_template', { groupId: 'work', name: 'Mail', content: 'Hi', inputs, ...PAIRS }],
  ['importTemplate', ['work', 'Mail', 'Hi', null], 'import_template', { groupId: 'work', name: 'Mail', content: 'Hi', inputs: null, ...PAIRS }],
]

describe('promptLibrary', () => {
  beforeEach(() => {
    invokeMock.mockReset()
  })

  it('offers one wrapper per command', () => {
    expect(Object.keys(promptLibrary)).toHaveLength(26)
    expect(new Set(cases.map(([member]) => member)).size).toBe(26)
  })

  it.each(cases)('%s(%j) → %s', async (member, params, command, args) => {
    invokeMock.mockResolvedValue('"answer"')
    const call = promptLibrary[member] as (...p: unknown[]) => Promise<unknown>
    await expect(call(...params)).resolves.toBe('answer')
    // Keys are sent even when their value is null, in this order, and nothing is added; maps in their own order.
    expect(invokeMock).toHaveBeenCalledOnce()
    expect(invokeMock).toHaveBeenCalledWith(command, writeJson(args))
  })

  // Names that object keys reorder ("10", "2") or swallow ("__proto__"), and one of Object.prototype's own.
  const names = ['b', '10', '__proto__', 'constructor', '007', '2', '']

  it('sends the maps of inputs and values in their own order, whatever the names', async () => {
    invokeMock.mockResolvedValue('null')
    const sent = new Map(names.map((name) => [name, { type: 'string', default: name }]))
    await promptLibrary.saveInstance('g', 't', 'v', 'V', '', 'x', sent, new Map(names.map((name) => [name, name])))
    const members = (value: (name: string) => string) => names.map((name) => `"${name}":${value(name)}`).join(',')
    expect(invokeMock.mock.calls[0][1]).toContain(
      `"inputs":{${members((name) => `{"type":"string","default":"${name}"}`)}},"values":{${members((name) => `"${name}"`)}}`,
    )
  })

  // The answers as the back end writes them when asked for pairs: member, parameters, answer text, its records.
  const inputPairs = `[${names.map((name, index) => `["${name}",{"type":"string","default":${index}}]`).join(',')}]`
  const valuePairs = `[${names.map((name) => `["${name}","${name}"]`).join(',')}]`
  const instance = `{"id":"v","name":"V","content":"x","inputs":${inputPairs},"values":${valuePairs}}`
  const template = `{"id":"t","name":"T","content":"x","inputs":${inputPairs}}`
  type Maps = { inputs?: Map<string, unknown>; values?: Map<string, unknown> }
  const one = (answer: unknown) => [answer as Maps]
  const answers: [keyof PromptLibrary, unknown[], string, (answer: unknown) => Maps[]][] = [
    ['getTemplate', ['g', 't', true], template, one],
    ['renameTemplate', ['g', 't', 'T'], template, one],
    ['importTemplate', ['g', 'T', 'x', null], template, one],
    ['fetchTemplateFromUrl', ['https://example.com/t.md'], `{"name":"T","content":"x","inputs":${inputPairs}}`, one],
    ['getInstances', ['g', 't', true], `[${instance},${instance}]`, (answer) => answer as Maps[]],
    ['getInstance', ['g', 't', 'v', true], instance, one],
    ['createInstance', ['g', 't', 'V', '', 'x', new Map(), new Map(), true], instance, one],
  ]

  it.each(answers)('%s answers its maps as Maps in their order, every name kept', async (member, params, text, records) => {
    invokeMock.mockResolvedValue(text)
    const call = promptLibrary[member] as (...p: unknown[]) => Promise<unknown>
    const answered = records(await call(...params))
    expect(answered.length).toBeGreaterThan(0)
    for (const record of answered) {
      expect([...record.inputs!.keys()]).toEqual(names)
      expect(record.inputs!.get('__proto__')).toEqual({ type: 'string', default: 2 })
      if (text.includes('"values"')) expect([...record.values!]).toEqual(names.map((name) => [name, name]))
    }
  })

  it('answers records without maps, and null, as they come', async () => {
    invokeMock.mockResolvedValue('null')
    await expect(promptLibrary.getTemplate('g', 't')).resolves.toBeNull()
    invokeMock.mockResolvedValue('{"id":"t","name":"T","content":""}')
    await expect(promptLibrary.getTemplate('g', 't')).resolves.toEqual({ id: 't', name: 'T', content: '' })
  })

  it('rejects with the plain error text', async () => {
    invokeMock.mockRejectedValue('invalid args `groupId` for command `get_template`: command get_template missing required key groupId')
    const noGroup = undefined as unknown as string
    await expect(promptLibrary.getTemplate(noGroup, 'mail')).rejects.toBe(
      'invalid args `groupId` for command `get_template`: command get_template missing required key groupId',
    )
    // An undefined parameter has no JSON form and is left out, for the back end to name.
    expect(invokeMock).toHaveBeenCalledWith('get_template', '{"templateId":"mail","mapsAsPairs":true}')
  })
})
