import type { ValuesMap } from '@/bridge/records'
import {
  BLOCK_ACTIVE_END,
  BLOCK_ACTIVE_START,
  BLOCK_EXCLUDED_END,
  BLOCK_EXCLUDED_START,
  BLOCK_LABEL_END,
  markExcludedLinesWithin,
} from './markers'
import { firstOpeningTag, openingTags } from './openingTags'
import { RESULT_LIMIT, TOO_LARGE } from './resultLimit'
import { humanizeInputName, isTruthyValue } from './values'

export interface Condition {
  /** Empty when the condition is invalid. */
  variable: string
  negated: boolean
}

const ELSE_TAG = /\{%\s*else\s*%\}/g
const ENDIF_TAG = /\{%\s*endif\s*%\}/g
const WHOLE_PLACEHOLDER = /^\{\{\s*([\w_]+)\s*\}\}$/
const BARE_NAME = /^\w+$/
const MAX_PASSES = 100

const INVALID: Condition = { variable: '', negated: false }

export function parseCondition(text: string): Condition {
  let rest = text.trim()
  let negated = false
  if (rest.startsWith('not ')) {
    negated = true
    rest = rest.slice(4).trim()
  }
  const placeholder = WHOLE_PLACEHOLDER.exec(rest)
  if (placeholder) return { variable: placeholder[1], negated }
  if (BARE_NAME.test(rest)) return { variable: rest, negated }
  return INVALID
}

interface TagMatch {
  start: number
  end: number
}

function findTag(pattern: RegExp, text: string, from: number): TagMatch | undefined {
  pattern.lastIndex = from
  const match = pattern.exec(text)
  // The shared patterns rest at 0 for whoever uses them next.
  pattern.lastIndex = 0
  if (!match) return undefined
  return { start: match.index, end: match.index + match[0].length }
}

interface Block {
  start: number
  end: number
  condition: Condition
  /** The if-branch, or the body of a block without else. */
  ifBranch: string
  elseBranch?: string
}

/**
 * The first opening tag pairs with the first else tag after it when a closing tag follows that else, otherwise with
 * the first closing tag; inner tags are just text of the branches. Undefined when resolving must stop there.
 */
function firstBlock(text: string): Block | undefined {
  const open = firstOpeningTag(text)
  if (!open) return undefined
  const elseTag = findTag(ELSE_TAG, text, open.end)
  const endAfterElse = elseTag && findTag(ENDIF_TAG, text, elseTag.end)
  const end = endAfterElse ?? findTag(ENDIF_TAG, text, open.end)
  if (!end) return undefined
  const condition = parseCondition(open.condition)
  if (condition.variable === '') return undefined
  if (endAfterElse && elseTag) {
    return {
      start: open.index,
      end: end.end,
      condition,
      ifBranch: text.slice(open.end, elseTag.start),
      elseBranch: text.slice(elseTag.end, end.start),
    }
  }
  return { start: open.index, end: end.end, condition, ifBranch: text.slice(open.end, end.start) }
}

function holds(condition: Condition, values: ValuesMap): boolean {
  const value = values.get(condition.variable)
  return isTruthyValue(value) !== condition.negated
}

interface Replacement {
  start: number
  end: number
  replacement: string
}

/**
 * Replaces one block per pass, always the first, so nested and crossing tags resolve from the outside in. Undefined
 * when `replace` finds no room for a block's replacement.
 */
function resolveBlocks(
  text: string,
  replace: (block: Block, text: string) => Replacement | undefined,
): string | undefined {
  let current = text
  for (let pass = 0; pass < MAX_PASSES; pass++) {
    const block = firstBlock(current)
    if (!block) break
    const replaced = replace(block, current)
    if (!replaced) return undefined
    current = current.slice(0, replaced.start) + replaced.replacement + current.slice(replaced.end)
  }
  return current
}

const within = (text: string | undefined) => (text === undefined || text.length > RESULT_LIMIT ? TOO_LARGE : text)

export function evaluateConditionals(text: string, values: ValuesMap): string {
  const resolved = resolveBlocks(text, (block, current) => {
    // A block on lines of its own takes one line break on each side with it.
    const start = current[block.start - 1] === '\n' ? block.start - 1 : block.start
    const end = current[block.end] === '\n' ? block.end + 1 : block.end
    const chosen = holds(block.condition, values) ? block.ifBranch : (block.elseBranch ?? '')
    return { start, end, replacement: chosen.trim() }
  })
  return within(resolved?.replace(/\n{3,}/g, '\n\n').trim())
}

/**
 * The block's branches in their markers, or undefined when they would not fit in `room`: each pass marks the lines
 * of an excluded branch again, and a hundred nested blocks would mark each line a hundred times.
 */
function markBlock(block: Block, values: ValuesMap, room: number): string | undefined {
  const label = (block.condition.negated ? 'not ' : '') + humanizeInputName(block.condition.variable)
  const active = (branch: string) => BLOCK_ACTIVE_START + label + BLOCK_LABEL_END + branch.trim() + BLOCK_ACTIVE_END
  const excluded = (branch: string, left: number) => {
    const head = BLOCK_EXCLUDED_START + label + BLOCK_LABEL_END
    const lines = markExcludedLinesWithin(branch.trim(), left - head.length - BLOCK_EXCLUDED_END.length)
    return lines === undefined ? undefined : head + lines + BLOCK_EXCLUDED_END
  }
  const truth = holds(block.condition, values)
  let replacement: string | undefined
  if (block.elseBranch === undefined) {
    replacement = truth ? active(block.ifBranch) : excluded(block.ifBranch, room)
  } else {
    const shown = active(truth ? block.ifBranch : block.elseBranch)
    const other = excluded(truth ? block.elseBranch : block.ifBranch, room - shown.length - 2)
    if (other !== undefined) replacement = truth ? shown + '\n\n' + other : other + '\n\n' + shown
  }
  return replacement !== undefined && replacement.length <= room ? replacement : undefined
}

export function annotateConditionals(text: string, values: ValuesMap): string {
  const resolved = resolveBlocks(text, (block, current) => {
    const replacement = markBlock(block, values, RESULT_LIMIT - current.length + block.end - block.start)
    return replacement === undefined ? undefined : { start: block.start, end: block.end, replacement }
  })
  return within(resolved)
}

export function extractConditionVariables(text: string): string[] {
  const names = new Set<string>()
  for (const tag of openingTags(text)) {
    const { variable } = parseCondition(tag.condition)
    if (variable !== '') names.add(variable)
  }
  return [...names]
}
