import type {
  AccessCheckResult,
  Group,
  ICloudStatus,
  InputsMap,
  Instance,
  ParsedTemplate,
  Template,
  TemplateSummary,
  ValuesMap,
} from './records'

/**
 * One wrapper per back-end command. Each answers the command's promise as it is: it resolves with the JSON answer
 * and rejects with the command's error text.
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
  getTemplate(groupId: string, templateId: string): Promise<Template | null>
  createTemplate(groupId: string, name: string): Promise<Template>
  deleteTemplate(groupId: string, templateId: string): Promise<null>
  renameTemplate(groupId: string, templateId: string, newName: string): Promise<Template>
  showTemplateInFinder(groupId: string, templateId: string): Promise<null>
  saveTemplate(
    groupId: string,
    templateId: string,
    name: string,
    content: string,
    inputs?: InputsMap | null,
  ): Promise<null>
  getInstances(groupId: string, templateId: string): Promise<Instance[]>
  getInstance(groupId: string, templateId: string, instanceId: string): Promise<Instance | null>
  createInstance(
    groupId: string,
    templateId: string,
    name: string,
    description: string,
    content: string,
    inputs: InputsMap,
    values: ValuesMap,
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
  ): Promise<null>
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
