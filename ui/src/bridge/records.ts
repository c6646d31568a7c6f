/** The library records as the back end answers them (compact JSON; optional members are left out, never null). */

export type JsonValue = null | boolean | number | string | JsonValue[] | { [key: string]: JsonValue }

export interface InputDefinition {
  type: string
  default?: JsonValue
  description?: string
  options?: string[]
}

/**
 * Input definitions by input name, in the order the author declared them. A `Map`, not an object: any text is a
 * name ("10", "__proto__") and object keys would reorder or drop some.
 */
export type InputsMap = Map<string, InputDefinition>

/** Stored input values by input name, in their stored order (a `Map` for the same reason). */
export type ValuesMap = Map<string, JsonValue>

/** A template as it appears in lists: no body, no inputs. */
export interface TemplateSummary {
  id: string
  name: string
}

export interface Template extends TemplateSummary {
  content?: string
  inputs?: InputsMap
  /** The version of its file, when asked for: a save names it so that a change made elsewhere is not overwritten. */
  version?: string
}

export interface Group {
  id: string
  name: string
  templates: TemplateSummary[]
}

export interface Instance {
  id: string
  name: string
  description?: string
  content: string
  inputs: InputsMap
  values: ValuesMap
  createdAt?: string
  updatedAt?: string
  /** As a template's. */
  version?: string
}

/** The answer of a save that named the version it replaces: whether it wrote, and the version now on disk. */
export interface SaveOutcome {
  saved: boolean
  version: string
}

export interface ParsedTemplate {
  name: string
  content: string
  inputs?: InputsMap
}

export interface AccessCheckResult {
  accessible: boolean
  canRead: boolean
  canWrite: boolean
  error?: string
  errorCode?: string
}

export interface ICloudStatus {
  inIcloud: boolean
  syncing: boolean
  pendingItems: number
}
