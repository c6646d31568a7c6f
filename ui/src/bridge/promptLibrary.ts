import { invokeText } from '@/shell'
import { writeJson } from './orderedJson'
import type { PromptLibrary } from './types'

// Arguments are written with their maps in order (a `Map` as an object whose members follow it), as the back end
// reads them; answers are plain JSON.
function invoke<T>(cmd: string, args: Record<string, unknown>): Promise<T> {
  return invokeText(cmd, writeJson(args)).then((text) => JSON.parse(text) as T)
}

// A record, a list of them, or null, with its maps of inputs and values as [name, value] pairs made `Map`s.
function withMaps(answer: unknown): unknown {
  if (Array.isArray(answer)) return answer.map(withMaps)
  if (answer === null || typeof answer !== 'object') return answer
  const record = answer as { inputs?: unknown; values?: unknown }
  if (Array.isArray(record.inputs)) record.inputs = new Map(record.inputs)
  if (Array.isArray(record.values)) record.values = new Map(record.values)
  return record
}

// For the commands that answer records with maps: as JSON objects these would put digits-only names first, so they
// are asked for as pairs in their order ("__proto__" is then a name like any other).
function invokeWithMaps<T>(cmd: string, args: Record<string, unknown>): Promise<T> {
  return invoke(cmd, { ...args, mapsAsPairs: true }).then(withMaps) as Promise<T>
}

// Arguments go out exactly as given; the back end checks them and its error text reaches the caller unchanged.
// Optional parameters are sent as null rather than left out, so the argument object always names every key; the
// version arguments are the exception: left out unless given, so that a call without them sends what it always did.
const ifGiven = <K extends string, V>(key: K, value: V | undefined) =>
  (value === undefined ? {} : { [key]: value }) as Partial<Record<K, V>>

export const promptLibrary: PromptLibrary = {
  checkAccess: (folderPath) => invoke('check_access', { folderPath }),
  openPrivacySettings: () => invoke('open_privacy_settings', {}),
  selectRootFolder: () => invoke('select_root_folder', {}),
  getRootFolder: () => invoke('get_root_folder', {}),
  setRootFolder: (folderPath) => invoke('set_root_folder', { folderPath }),
  getGroups: () => invoke('get_groups', {}),
  createGroup: (name) => invoke('create_group', { name }),
  deleteGroup: (groupId) => invoke('delete_group', { groupId }),
  renameGroup: (groupId, newName) => invoke('rename_group', { groupId, newName }),
  showGroupInFinder: (groupId) => invoke('show_group_in_finder', { groupId }),
  getTemplates: (groupId) => invoke('get_templates', { groupId }),
  getTemplate: (groupId, templateId, withVersion) =>
    invokeWithMaps('get_template', { groupId, templateId, ...ifGiven('withVersion', withVersion) }),
  createTemplate: (groupId, name) => invoke('create_template', { groupId, name }),
  deleteTemplate: (groupId, templateId) => invoke('delete_template', { groupId, templateId }),
  renameTemplate: (groupId, templateId, newName, expectedVersion) =>
    invokeWithMaps('rename_template', { groupId, templateId, newName, ...ifGiven('expectedVersion', expectedVersion) }),
  showTemplateInFinder: (groupId, templateId) => invoke('show_template_in_finder', { groupId, templateId }),
  saveTemplate: (groupId, templateId, name, content, inputs, expectedVersion) =>
    invoke('save_template', {
      groupId,
      templateId,
      name,
      content,
      inputs: inputs ?? null,
      ...ifGiven('expectedVersion', expectedVersion),
    }),
  getInstances: (groupId, templateId, withVersion) =>
    invokeWithMaps('get_instances', { groupId, templateId, ...ifGiven('withVersion', withVersion) }),
  getInstance: (groupId, templateId, instanceId, withVersion) =>
    invokeWithMaps('get_instance', { groupId, templateId, instanceId, ...ifGiven('withVersion', withVersion) }),
  createInstance: (groupId, templateId, name, description, content, inputs, values, withVersion) =>
    invokeWithMaps('create_instance', {
      groupId,
      templateId,
      name,
      description,
      content,
      inputs,
      values,
      ...ifGiven('withVersion', withVersion),
    }),
  saveInstance: (groupId, templateId, instanceId, name, description, content, inputs, values, expectedVersion) =>
    invoke('save_instance', {
      groupId,
      templateId,
      instanceId,
      name,
      description,
      content,
      inputs,
      values,
      ...ifGiven('expectedVersion', expectedVersion),
    }),
  deleteInstance: (groupId, templateId, instanceId) =>
    invoke('delete_instance', { groupId, templateId, instanceId }),
  checkICloudStatus: (folderPath) => invoke('check_icloud_status', { folderPath: folderPath ?? null }),
  forceICloudSync: (folderPath) => invoke('force_icloud_sync', { folderPath: folderPath ?? null }),
  fetchTemplateFromUrl: (url) => invokeWithMaps('fetch_template_from_url', { url }),
  importTemplate: (groupId, name, content, inputs) =>
    invokeWithMaps('import_template', { groupId, name, content, inputs: inputs ?? null }),
}
