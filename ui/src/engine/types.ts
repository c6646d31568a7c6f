/** Any value a variation can store; the fill-in form itself produces texts, numbers, booleans and lists of texts. */
export type TemplateValue = null | boolean | number | string | TemplateValue[] | { [key: string]: TemplateValue }

/** Values by input name, in insertion order. */
export type ValuesMap = Record<string, TemplateValue>

/** The part of an input definition the engine reads; the full record of the library fits it. */
export interface InputSpec {
  type: string
  default?: TemplateValue
}

export type InputSpecs = Record<string, InputSpec>
