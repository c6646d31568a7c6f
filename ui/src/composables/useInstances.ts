import { ref, shallowRef } from 'vue'
import type { InputsMap, Instance, SaveOutcome, ValuesMap } from '@/bridge/records'
// The form's maps may be reactive proxies and must not change under a command that is still running.
import { jsonCopy } from '@/lib/utils'
import { api } from './usePromptLibrary'
import { useSaveProblem } from './useSaveProblem'

/** What the view sends to create a variation, or to save the open one over its file. */
export interface InstanceDraft {
  groupId: string
  templateId: string
  name: string
  description: string
  content: string
  inputs: InputsMap
  values: ValuesMap
}

/**
 * How a save of an open variation ended: written; replaced by the version on disk at the user's word (the file had
 * changed there); or not saved, the failure shown to the user or the question cancelled.
 */
export type InstanceSave = 'saved' | 'loaded' | 'unsaved'

// Without the native side a command fails like any other, and is logged and shown as such.
function library() {
  const found = api()
  if (!found) throw 'API not available'
  return found
}

/** The saved variations of one template and the one being edited; one store per variation view. */
export function useInstances() {
  const problems = useSaveProblem()
  const instances = shallowRef<Instance[]>([])
  const currentInstance = shallowRef<Instance | null>(null)
  const isLoading = ref(false)
  const isSaving = ref(false)
  // Each load takes a ticket; only the newest one may apply its answer.
  let latestLoad = 0

  async function loadInstances(groupId: string, templateId: string) {
    const ticket = ++latestLoad
    isLoading.value = true
    try {
      const answer = await library().getInstances(groupId, templateId, true)
      if (ticket === latestLoad) instances.value = answer
    } catch (error) {
      console.error('Failed to load instances:', error)
      if (ticket === latestLoad) instances.value = []
    } finally {
      if (ticket === latestLoad) isLoading.value = false
    }
  }

  async function createInstance(draft: InstanceDraft): Promise<Instance | null> {
    const { groupId, templateId, name, description, content } = draft
    isSaving.value = true
    try {
      const created = await library().createInstance(
        groupId,
        templateId,
        name,
        description,
        content,
        jsonCopy(draft.inputs),
        jsonCopy(draft.values),
        true,
      )
      await loadInstances(groupId, templateId)
      currentInstance.value = created
      return created
    } catch (error) {
      console.error('Failed to create instance:', error)
      problems.reportSaveFailure(`the variation "${name}"`, error)
      return null
    } finally {
      isSaving.value = false
    }
  }

  /** Makes the file as it is on disk the current variation; answers whether it could be read. */
  async function takeFromDisk(groupId: string, templateId: string, instanceId: string, subject: string) {
    try {
      const read = await library().getInstance(groupId, templateId, instanceId, true)
      await loadInstances(groupId, templateId)
      currentInstance.value = read
      return read !== null
    } catch (error) {
      console.error('Failed to get instance:', error)
      problems.reportSaveFailure(subject, error)
      return false
    }
  }

  async function saveInstance(instanceId: string, draft: InstanceDraft): Promise<InstanceSave> {
    const { groupId, templateId, name, description, content } = draft
    const subject = `the variation "${name}"`
    isSaving.value = true
    try {
      const sentInputs = jsonCopy(draft.inputs)
      const sentValues = jsonCopy(draft.values)
      const open = currentInstance.value
      let over = open?.id === instanceId ? open.version : undefined
      for (;;) {
        let outcome: SaveOutcome | null
        try {
          outcome = await library().saveInstance(
            groupId,
            templateId,
            instanceId,
            name,
            description,
            content,
            sentInputs,
            sentValues,
            over,
          )
        } catch (error) {
          console.error('Failed to save instance:', error)
          problems.reportSaveFailure(subject, error)
          return 'unsaved'
        }
        if (outcome === null || outcome.saved) {
          await loadInstances(groupId, templateId)
          const current = currentInstance.value
          if (current?.id === instanceId) {
            currentInstance.value = {
              ...current,
              name,
              description,
              content,
              inputs: sentInputs,
              values: sentValues,
              updatedAt: new Date().toISOString(),
              version: outcome?.version,
            }
          }
          return 'saved'
        }
        const choice = await problems.askAboutConflict(subject)
        if (choice === 'cancel') return 'unsaved'
        if (choice === 'load') return (await takeFromDisk(groupId, templateId, instanceId, subject)) ? 'loaded' : 'unsaved'
        // Overwriting names the version now on disk, so a still newer change is asked about again.
        over = outcome.version
      }
    } finally {
      isSaving.value = false
    }
  }

  async function deleteInstance(groupId: string, templateId: string, instanceId: string): Promise<boolean> {
    try {
      await library().deleteInstance(groupId, templateId, instanceId)
      await loadInstances(groupId, templateId)
      if (currentInstance.value?.id === instanceId) currentInstance.value = null
      return true
    } catch (error) {
      console.error('Failed to delete instance:', error)
      return false
    }
  }

  function selectInstance(instance: Instance) {
    currentInstance.value = instance
  }

  function clearCurrentInstance() {
    currentInstance.value = null
  }

  return {
    instances,
    currentInstance,
    isLoading,
    isSaving,
    loadInstances,
    createInstance,
    saveInstance,
    deleteInstance,
    selectInstance,
    clearCurrentInstance,
  }
}
