import { Runs } from './emphasisRuns'

/** marked 18.4.1's rule for the escapes outside code spans, which the lexer masks before reading emphasis. */
export const CODE_MASK_SOURCE = '(`+)(?:[^`]|[^`][\\s\\S]*?[^`])\\1(?!`)|`+|\\\\([\\p{P}\\p{S}])'
const PUNCTUATION = /^[\p{P}\p{S}]$/u

/** For each length, the starts of the runs of backticks that long, in order. */
function startsByLength(text: string): Map<number, number[]> {
  const runs = Runs.read(text, '`')
  const starts = new Map<number, number[]>()
  runs.length.forEach((length, index) => {
    const list = starts.get(length)
    if (list) list.push(runs.start[index])
    else starts.set(length, [runs.start[index]])
  })
  return starts
}

function firstAfter(list: number[] | undefined, position: number): number {
  if (!list) return -1
  let low = 0
  let high = list.length
  while (low < high) {
    const middle = (low + high) >> 1
    if (list[middle] <= position) low = middle + 1
    else high = middle
  }
  return low < list.length ? list[low] : -1
}

type Replacer = (match: string, code: string | undefined, punctuation: string | undefined, offset: number, text: string) => string

/**
 * The rule, replacing as the rule does, in one reading. A run of backticks opens a code span that ends at the next run
 * of exactly as many; the rule itself reads to the end of the text for every run that has none, which for runs of 1,
 * 2, 3, … backticks was seconds at 1 MB.
 */
export class LinearCodeMask extends RegExp {
  static get [Symbol.species]() {
    return RegExp
  }

  constructor() {
    super(CODE_MASK_SOURCE, 'gu')
  }

  override [Symbol.replace](text: string, replacer: unknown): string {
    if (typeof replacer !== 'function') return super[Symbol.replace](text, replacer as string)
    const replace = replacer as Replacer
    let starts: Map<number, number[]> | null = null
    let out = ''
    let last = 0
    let tick = text.indexOf('`')
    let slash = text.indexOf('\\')
    for (let index = 0; ; ) {
      if (tick >= 0 && tick < index) tick = text.indexOf('`', index)
      if (slash >= 0 && slash < index) slash = text.indexOf('\\', index)
      const at = tick < 0 ? slash : slash < 0 ? tick : Math.min(tick, slash)
      if (at < 0) break
      let end: number
      let code: string | undefined
      let punctuation: string | undefined
      if (at === slash) {
        const point = text.codePointAt(at + 1)
        const char = point === undefined ? '' : String.fromCodePoint(point)
        if (!PUNCTUATION.test(char)) {
          index = at + 1
          continue
        }
        punctuation = char
        end = at + 1 + char.length
      } else {
        let runEnd = at + 1
        while (text.charCodeAt(runEnd) === 96) runEnd++
        starts ??= startsByLength(text)
        const close = firstAfter(starts.get(runEnd - at), at)
        code = close < 0 ? undefined : text.slice(at, runEnd)
        end = close < 0 ? runEnd : close + runEnd - at
      }
      out += text.slice(last, at) + replace(text.slice(at, end), code, punctuation, at, text)
      last = index = end
    }
    return out + text.slice(last)
  }
}

/** The rules with the mask rule read in one pass, where they hold marked's; the others as they are. */
export function withLinearCodeMask<R extends { inline: Record<string, unknown> }>(rules: R): R {
  const rule = rules.inline.anyPunctuationOutsideCode
  if (!(rule instanceof RegExp) || rule instanceof LinearCodeMask || rule.source !== CODE_MASK_SOURCE) return rules
  return { ...rules, inline: { ...rules.inline, anyPunctuationOutsideCode: linearMask } }
}

const linearMask = new LinearCodeMask()
