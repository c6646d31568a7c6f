import type {
  AccessCheckResult,
  Group,
  ICloudStatus,
  InputsMap,
  Instance,
  ParsedTemplate,
  SaveOutcome,
  Template,
  TemplateSummary,
  ValuesMap,
} from './records'

/**
 * One wrapper per back-end command. Each answers the command's promise as it is: it resolves with the JSON answer
 * and rejects with the command's error text.
 *
 * An editor's reads may ask `withVersion`: the record then carries its file's version, and a file that cannot be
 * read rejects with the failure's text instead of answering null. Its saves may name `expectedVersion`: the file is
 * then written only while it is still at that version, and the answer says whether it was. A template's rename may
 * name it too: the answer then carries the rewritten file's version when the file was still at that one.
 */
export interface PromptLibrary {
  checkAccess(folderPath: string): Promise<AccessCheckResult>
  openPrivacySettings(): Promise<null>
  selectRootFolder(): Promise<string | null>
  getRootFolder(): Promise<string | null>
  setRootFolder(folderPath: string): Promise<null>
  getGroups(): Promise<Group[]>
  createGroup(name: string): Promise<Group>
  deleteGroup(groupId: string): Promise<null>
  renameGroup(groupId: string, newName: string): Promise<Group>
  showGroupInFinder(groupId: string): Promise<null>
  getTemplates(groupId: string): Promise<TemplateSummary[]>
  getTemplate(groupId: string, templateId: string, withVersion?: boolean): Promise<Template | null>
  createTemplate(groupId: string, name: string): Promise<Template>
  deleteTemplate(groupId: string, templateId: string): Promise<null>
  renameTemplate(groupId: string, templateId: string, newName: string, expectedVersion?: string): Promise<Template>
  showTemplateInFinder(groupId: string, templateId: string): Promise<null>
  saveTemplate(
    groupId: string,
    templateId: string,
    name: string,
    content: string,
    inputs?: InputsMap | null,
    expectedVersion?: string,
  ): Promise<SaveOutcome | null>
  getInstances(groupId: string, templateId: string, withVersion?: boolean): Promise<Instance[]>
  getInstance(groupId: string, templateId: string, instanceId: string, withVersion?: boolean): Promise<Instance | null>
  createInstance(
    groupId: string,
    templateId: string,
    name: string,
    description: string,
    content: string,
    inputs: InputsMap,
    values: ValuesMap,
    withVersion?: boolean,
  ): Promise<Instance>
  saveInstance(
    groupId: string,
    templateId: string,
    instanceId: string,
    name: string,
    description: string,
    content: string,
    inputs: InputsMap,
    values: ValuesMap,
    expectedVersion?: string,
  ): Promise<SaveOutcome | null>
  deleteInstance(groupId: string, templateId: string, instanceId: string): Promise<null>
  checkICloudStatus(folderPath?: string | null): Promise<ICloudStatus>
  forceICloudSync(folderPath?: string | null): Promise<number>
  fetchTemplateFromUrl(url: string): Promise<ParsedTemplate>
  importTemplate(groupId: string, name: string, content: string, inputs?: InputsMap | null): Promise<Template>
}

/** The page's one way to the native side, set on `window` before anything mounts. */
export interface ElectronAPI {
  platform: string
  getVersion(): string
  promptLibrary: PromptLibrary
  /** Calls back with each template URL handed over by the system; answers the unsubscribe operation. */
  onDeepLinkImport(callback: (url: string) => void): () => void
}

declare global {
  interface Window {
    electronAPI?: ElectronAPI
  }
}
