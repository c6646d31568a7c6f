import type { MarkedExtension } from 'marked'
import { BOTH, CLOSES, DelimiterRuns, OPENS, Runs, type Step } from './emphasisRuns'
import { currentPass, type InlinePass } from './inlinePasses'

/**
 * The emphasis and strikethrough tokenizers answer nothing without reading the text after the opener whenever the
 * delimiter runs show that it finds no closer; an opener that finds one is left to marked, whose reading then stops
 * at that closer. The conditions before the reading are marked 18.4.1's (GFM): stockRendering.test.ts compares the
 * renderings with marked's own on random texts.
 */

type Rules = {
  inline: Record<'emStrongLDelim' | 'emStrongRDelimAst' | 'emStrongRDelimUnd' | 'delLDelim' | 'delRDelim' | 'punctuation', RegExp>
  other: Record<'unicodeAlphaNumeric', RegExp>
}
type GateTokenizer = { lexer: unknown; rules: Rules; options: { pedantic?: boolean; gfm?: boolean } }

function sticky(source: string) {
  return new RegExp(source, 'uy')
}

const closers = new WeakMap<RegExp, { closer: RegExp; skipOrphan: RegExp | null }>()

/**
 * The closing rule, sticky, and its first alternative, which only the reading's start tries: it passes over one lone
 * delimiter between two of the other kind's pairs.
 */
function closerRule(rule: RegExp) {
  let found = closers.get(rule)
  if (!found) {
    const first = rule.source.slice(0, rule.source.indexOf('|'))
    found = { closer: sticky(rule.source), skipOrphan: first.startsWith('^[^') ? sticky(first.slice(1)) : null }
    closers.set(rule, found)
  }
  return found
}

type Masked = { masked: string; runs: Map<string, DelimiterRuns | null> }

function delimiterRuns(pass: InlinePass, masked: string, char: string, rule: RegExp): DelimiterRuns | null {
  const table = pass.table<Masked>('delimiterRuns', () => ({ masked, runs: new Map() }))
  if (table.masked !== masked) return null
  if (!table.runs.has(char)) table.runs.set(char, DelimiterRuns.classify(masked, char, closerRule(rule).closer))
  return table.runs.get(char)!
}

function textRuns(pass: InlinePass, char: string): Runs {
  return pass.table(`runs of ${char}`, ({ text }) => Runs.read(text, char))
}

/** Whether the first alternative of the closing rule matches where the reading starts. */
function skipsOrphan(rule: RegExp, masked: string, start: number) {
  const { skipOrphan } = closerRule(rule)
  if (!skipOrphan) return false
  skipOrphan.lastIndex = start
  return skipOrphan.test(masked)
}

function isPunctuation(tokenizer: GateTokenizer, char: string) {
  return char === '*' || char === '_' || tokenizer.rules.inline.punctuation.exec(char) !== null
}

const gfmOnly = (tokenizer: GateTokenizer) => tokenizer.options.gfm && !tokenizer.options.pedantic

function emStrong(this: GateTokenizer, src: string, masked: string, prevChar = ''): undefined | false {
  const char = src[0]
  if (char !== '*' && char !== '_') return undefined
  const pass = currentPass(this, src)
  if (!pass || !gfmOnly(this) || masked.length !== pass.text.length) return false
  const start = masked.length - src.length
  const rule = char === '*' ? this.rules.inline.emStrongRDelimAst : this.rules.inline.emStrongRDelimUnd
  const runs = delimiterRuns(pass, masked, char, rule)
  const own = textRuns(pass, char)
  const run = own.runAt(start)
  if (!runs || run < 0) return false
  // The opener is the rest of its run in the text; the run it belongs to starts where the masked text's run before it
  // does (a delimiter hidden by the mask, inside a link say, has none).
  const opener = own.start[run] + own.length[run] - start
  const before = masked.charCodeAt(start - 1) === char.charCodeAt(0) ? runs.runAt(start - 1) : -1
  const runStart = before < 0 ? start : runs.start[before]
  const runEnd = start + opener
  // The opening rule's groups depend only on the character after the run.
  const match = this.rules.inline.emStrongLDelim.exec(src.slice(opener - 1, opener + 2))
  if (!match || !(match[1] || match[2] || match[3] || match[4])) return undefined

  const midRun = prevChar === char
  const runPrevChar = [...masked.slice(Math.max(0, runStart - 2), runStart)].at(-1) ?? ''
  const runPrevPunct = isPunctuation(this, runPrevChar)
  if (runStart < start) prevChar = runPrevChar
  const prevPunct = runStart < start ? runPrevPunct : isPunctuation(this, prevChar)
  if (match[4] && this.rules.other.unicodeAlphaNumeric.test(prevChar)) return undefined
  const nextChar = match[1] || match[3] || ''
  if (nextChar && prevChar && !prevPunct) return undefined

  const runLength = runEnd - runStart
  const canClose = !!runPrevChar.trim() && (!!nextChar || (char === '*' && !runPrevPunct))
  const odd = runLength % 3
  const rule9 = (length: number) => odd !== 0 && (odd + length) % 3 === 0
  const key = odd * 4 + (midRun ? 2 : 0) + (canClose ? 1 : 0)
  const walk = runs.walk(key, (side, length): Step => {
    if (side === OPENS) return 'open'
    if (side === CLOSES) return canClose && rule9(length) ? 'closeInner' : 'close'
    if (side === BOTH) return rule9(length) ? (midRun ? 'fail' : 'skip') : 'close'
    return 'skip'
  })
  const from = runs.firstFrom(runEnd) + (skipsOrphan(rule, masked, runEnd) ? 1 : 0)
  return walk.reaches(from, -opener) ? false : undefined
}

function del(this: GateTokenizer, src: string, masked: string, prevChar = ''): undefined | false {
  if (src.charCodeAt(0) !== 126) return undefined
  const pass = currentPass(this, src)
  if (!pass || !gfmOnly(this) || masked.length !== pass.text.length) return false
  const match = this.rules.inline.delLDelim.exec(src)
  if (!match) return undefined
  const nextChar = match[1] || ''
  if (nextChar && prevChar && !this.rules.inline.punctuation.exec(prevChar)) return undefined
  const opener = [...match[0]].length - 1
  const runs = delimiterRuns(pass, masked, '~', this.rules.inline.delRDelim)
  if (!runs) return false
  // Only runs as long as the opener count.
  const walk = runs.walk(opener, (side, length): Step =>
    length !== opener || side === 0 ? 'skip' : side === OPENS ? 'open' : 'close',
  )
  const from = runs.firstFrom(masked.length - src.length + opener)
  return walk.reaches(from, -opener) ? false : undefined
}

export const emphasisGate: MarkedExtension = {
  tokenizer: { emStrong, del } as unknown as MarkedExtension['tokenizer'],
}
