import { ref, shallowRef } from 'vue'
import type { InputsMap, Instance, ValuesMap } from '@/bridge/records'
// The form's maps may be reactive proxies and must not change under a command that is still running.
import { jsonCopy } from '@/lib/utils'


function library() {
  return window.electronAPI!.promptLibrary
}

/** The saved variations of one template and the one being edited; one store per variation view. */
export function useInstances() {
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
      const answer = await library().getInstances(groupId, templateId)
      if (ticket === latestLoad) instances.value = answer
    } catch (error) {
      console.error('Failed to load instances:', error)
      if (ticket === latestLoad) instances.value = []
    } finally {
      if (ticket === latestLoad) isLoading.value = false
    }
  }

  async function createInstance(
    groupId: string,
    templateId: string,
    name: string,
    description: string,
    content: string,
    inputs: InputsMap,
    values: ValuesMap,
  ): Promise<Instance | null> {
    isSaving.value = true
    try {
      const created = await library().createInstance(
        groupId,
        templateId,
        name,
        description,
        content,
        jsonCopy(inputs),
        jsonCopy(values),
      )
      await loadInstances(groupId, templateId)
      currentInstance.value = created
      return created
    } catch (error) {
      console.error('Failed to create instance:', error)
      return null
    } finally {
      isSaving.value = false
    }
  }

  async function saveInstance(
    groupId: string,
    templateId: string,
    instanceId: string,
    name: string,
    description: string,
    content: string,
    inputs: InputsMap,
    values: ValuesMap,
  ): Promise<boolean> {
    isSaving.value = true
    try {
      const sentInputs = jsonCopy(inputs)
      const sentValues = jsonCopy(values)
      await library().saveInstance(groupId, templateId, instanceId, name, description, content, sentInputs, sentValues)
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
        }
      }
      return true
    } catch (error) {
      console.error('Failed to save instance:', error)
      return false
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
