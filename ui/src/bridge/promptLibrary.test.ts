import { beforeEach, describe, expect, it, vi } from 'vitest'
import { invokeText } from '@/shell'
import { readJson } from './orderedJson'
import { promptLibrary } from './promptLibrary'
import type { PromptLibrary } from './types'

vi.mock('@/shell', () => ({ invokeText: vi.fn() }))
const invokeMock = vi.mocked(invokeText)
const MAPS = new Set(['inputs', 'values'])
const sentArgs = () => readJson(invokeMock.mock.calls[0][1], MAPS) as Record<string, unknown>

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
  ['getTemplate', ['work', 'mail'], 'get_template', { groupId: 'work', templateId: 'mail' }],
  ['createTemplate', ['work', 'Mail'], 'create_template', { groupId: 'work', name: 'Mail' }],
  ['deleteTemplate', ['work', 'mail'], 'delete_template', { groupId: 'work', templateId: 'mail' }],
  ['renameTemplate', ['work', 'mail', 'Post'], 'rename_template', { groupId: 'work', templateId: 'mail', newName: 'Post' }],
  ['renameTemplate', ['work', 'mail', 'Post', 'v7'], 'rename_template',
    { groupId: 'work', templateId: 'mail', newName: 'Post', expectedVersion: 'v7' }],
  ['showTemplateInFinder', ['work', 'mail'], 'show_template_in_finder', { groupId: 'work', templateId: 'mail' }],
  ['saveTemplate', ['work', 'mail', 'Mail', 'Hi {{ topic }}', inputs], 'save_template',
    { groupId: 'work', templateId: 'mail', name: 'Mail', content: 'Hi {{ topic }}', inputs }],
  ['saveTemplate', ['work', 'mail', 'Mail', 'Hi'], 'save_template',
    { groupId: 'work', templateId: 'mail', name: 'Mail', content: 'Hi', inputs: null }],
  ['saveTemplate', ['work', 'mail', 'Mail', 'Hi', null, 'v7'], 'save_template',
    { groupId: 'work', templateId: 'mail', name: 'Mail', content: 'Hi', inputs: null, expectedVersion: 'v7' }],
  ['getTemplate', ['work', 'mail', true], 'get_template', { groupId: 'work', templateId: 'mail', withVersion: true }],
  ['getInstances', ['work', 'mail'], 'get_instances', { groupId: 'work', templateId: 'mail' }],
  ['getInstances', ['work', 'mail', true], 'get_instances', { groupId: 'work', templateId: 'mail', withVersion: true }],
  ['getInstance', ['work', 'mail', 'v1'], 'get_instance', { groupId: 'work', templateId: 'mail', instanceId: 'v1' }],
  ['createInstance', ['work', 'mail', 'Dogs', 'about dogs', 'Hi dogs', inputs, values], 'create_instance',
    { groupId: 'work', templateId: 'mail', name: 'Dogs', description: 'about dogs', content: 'Hi dogs', inputs, values }],
  ['saveInstance', ['work', 'mail', 'v1', 'Dogs', '', 'Hi dogs', inputs, values], 'save_instance',
    { groupId: 'work', templateId: 'mail', instanceId: 'v1', name: 'Dogs', description: '', content: 'Hi dogs', inputs, values }],
  ['getInstance', ['work', 'mail', 'v1', true], 'get_instance',
    { groupId: 'work', templateId: 'mail', instanceId: 'v1', withVersion: true }],
  ['createInstance', ['work', 'mail', 'Dogs', '', 'Hi', inputs, values, true], 'create_instance',
    { groupId: 'work', templateId: 'mail', name: 'Dogs', description: '', content: 'Hi', inputs, values, withVersion: true }],
  ['saveInstance', ['work', 'mail', 'v1', 'Dogs', '', 'Hi', inputs, values, 'v7'], 'save_instance',
    { groupId: 'work', templateId: 'mail', instanceId: 'v1', name: 'Dogs', description: '', content: 'Hi', inputs, values,
      expectedVersion: 'v7' }],
  ['deleteInstance', ['work', 'mail', 'v1'], 'delete_instance', { groupId: 'work', templateId: 'mail', instanceId: 'v1' }],
  ['checkICloudStatus', ['/lib'], 'check_icloud_status', { folderPath: '/lib' }],
  ['checkICloudStatus', [], 'check_icloud_status', { folderPath: null }],
  ['forceICloudSync', ['/lib'], 'force_icloud_sync', { folderPath: '/lib' }],
  ['forceICloudSync', [null], 'force_icloud_sync', { folderPath: null }],
  ['fetchTemplateFromUrl', ['https://example.com/t.md'], 'fetch_template_from_url', { url: 'https://example.com/t.md' }],
  ['importTemplate', ['work', 'Mail', 'Hi', inputs], 'import_template', { groupId: 'work', name: 'Mail', content: 'Hi', inputs }],
  ['importTemplate', ['work', 'Mail', 'Hi', null], 'import_template', { groupId: 'work', name: 'Mail', content: 'Hi', inputs: null }],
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
    expect(invokeMock).toHaveBeenCalledOnce()
    expect(invokeMock.mock.calls[0][0]).toBe(command)
    expect(sentArgs()).toEqual(args)
    // Keys are sent even when their value is null, and nothing is added.
    expect(Object.keys(sentArgs())).toEqual(Object.keys(args))
  })

  it('sends and answers the maps of inputs and values in their own order, whatever the names', async () => {
    const names = ['b', '10', '__proto__', 'constructor', '007', '2']
    const sent = new Map(names.map((name) => [name, { type: 'string', default: name }]))
    const stored = new Map(names.map((name) => [name, name]))
    invokeMock.mockResolvedValue('null')
    await promptLibrary.saveInstance('g', 't', 'v', 'V', '', 'x', sent, stored)
    const text = invokeMock.mock.calls[0][1]
    const order = (member: string) => [...(sentArgs()[member] as Map<string, unknown>).keys()]
    expect(order('inputs')).toEqual(names)
    expect(order('values')).toEqual(names)
    expect(text).toContain('"values":{"b":"b","10":"10","__proto__":"__proto__","constructor":"constructor"')

    invokeMock.mockReset()
    invokeMock.mockResolvedValue(
      '{"id":"v","name":"V","content":"x","inputs":{"b":{"type":"string"},"10":{"type":"number","default":{"2":1,"1":2}}},' +
        '"values":{"__proto__":"p","10":10,"b":"b"}}',
    )
    const instance = await promptLibrary.getInstance('g', 't', 'v')
    expect([...instance!.inputs.keys()]).toEqual(['b', '10'])
    expect([...instance!.values.entries()]).toEqual([['__proto__', 'p'], ['10', 10], ['b', 'b']])
    // Inside a map nothing more becomes a map: a default is a plain JSON value.
    expect(instance!.inputs.get('10')!.default).toEqual({ 1: 2, 2: 1 })
  })

  it('rejects with the plain error text', async () => {
    invokeMock.mockRejectedValue('invalid args `groupId` for command `get_template`: command get_template missing required key groupId')
    const noGroup = undefined as unknown as string
    await expect(promptLibrary.getTemplate(noGroup, 'mail')).rejects.toBe(
      'invalid args `groupId` for command `get_template`: command get_template missing required key groupId',
    )
    // An undefined parameter has no JSON form and is left out, for the back end to name.
    expect(invokeMock).toHaveBeenCalledWith('get_template', '{"templateId":"mail"}')
  })
})
