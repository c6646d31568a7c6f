import { beforeEach, describe, expect, it, vi } from 'vitest'
import { invoke } from '@/shell'
import { promptLibrary } from './promptLibrary'
import type { PromptLibrary } from './types'

vi.mock('@/shell', () => ({ invoke: vi.fn() }))
const invokeMock = vi.mocked(invoke)

const inputs = { topic: { type: 'string', default: 'cats' } }
const values = { topic: 'dogs', count: 3 }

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
  ['showTemplateInFinder', ['work', 'mail'], 'show_template_in_finder', { groupId: 'work', templateId: 'mail' }],
  ['saveTemplate', ['work', 'mail', 'Mail', 'Hi {{ topic }}', inputs], 'save_template',
    { groupId: 'work', templateId: 'mail', name: 'Mail', content: 'Hi {{ topic }}', inputs }],
  ['saveTemplate', ['work', 'mail', 'Mail', 'Hi'], 'save_template',
    { groupId: 'work', templateId: 'mail', name: 'Mail', content: 'Hi', inputs: null }],
  ['getInstances', ['work', 'mail'], 'get_instances', { groupId: 'work', templateId: 'mail' }],
  ['getInstance', ['work', 'mail', 'v1'], 'get_instance', { groupId: 'work', templateId: 'mail', instanceId: 'v1' }],
  ['createInstance', ['work', 'mail', 'Dogs', 'about dogs', 'Hi dogs', inputs, values], 'create_instance',
    { groupId: 'work', templateId: 'mail', name: 'Dogs', description: 'about dogs', content: 'Hi dogs', inputs, values }],
  ['saveInstance', ['work', 'mail', 'v1', 'Dogs', '', 'Hi dogs', inputs, values], 'save_instance',
    { groupId: 'work', templateId: 'mail', instanceId: 'v1', name: 'Dogs', description: '', content: 'Hi dogs', inputs, values }],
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
    invokeMock.mockResolvedValue('answer')
    const call = promptLibrary[member] as (...p: unknown[]) => Promise<unknown>
    await expect(call(...params)).resolves.toBe('answer')
    expect(invokeMock).toHaveBeenCalledExactlyOnceWith(command, args)
    // Keys are sent even when their value is null, and nothing is added.
    expect(Object.keys(invokeMock.mock.calls[0][1]!)).toEqual(Object.keys(args))
  })

  it('passes values through untouched and rejects with the plain error text', async () => {
    invokeMock.mockRejectedValue('invalid args `groupId` for command `get_template`: command get_template missing required key groupId')
    const noGroup = undefined as unknown as string
    await expect(promptLibrary.getTemplate(noGroup, 'mail')).rejects.toBe(
      'invalid args `groupId` for command `get_template`: command get_template missing required key groupId',
    )
    expect(invokeMock).toHaveBeenCalledWith('get_template', { groupId: undefined, templateId: 'mail' })
  })
})
