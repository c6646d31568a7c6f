import { type MarkedExtension, marked } from 'marked'
import { codeSpanGate } from './codeSpanGate'
import { addressStops } from './addressStops'
import { emphasisGate } from './emphasisGate'
import { inlinePassTracking } from './inlinePasses'

/**
 * The window's script engine does not stop at the start of the text for some patterns that begin with `^` (a group
 * repeated `{3,}`, say): it tries every later position too, each failing at `^`. The lexer tries its rules on the whole
 * rest of the text at every block and inline token, so a 20 KB text took hundreds of milliseconds instead of a few.
 * A sticky copy read from position 0 matches exactly what the anchored pattern matches, and the engine tries one
 * position only.
 *
 * This rewrites marked's own rule tables (`marked.Lexer.rules`, as marked 18.4.1 lays them out; the version is pinned
 * in package.json and anchoredRules.test.ts checks the layout). It can go once the engine stops at a leading `^` by
 * itself, or once marked compiles its anchored rules sticky.
 */
class AnchoredRule extends RegExp {
  // Methods that build a copy of the pattern (split) get a plain one, with the flags they ask for.
  static get [Symbol.species]() {
    return RegExp
  }

  constructor(rule: RegExp) {
    super(rule.source, `${rule.flags}y`)
  }

  override exec(text: string) {
    this.lastIndex = 0
    return super.exec(text)
  }
}

/** Whether every top-level alternative of the pattern begins with `^`, so that it can only match at the start. */
export function isAnchored(source: string): boolean {
  let depth = 0
  let atStart = true
  for (let index = 0; index < source.length; index++) {
    const char = source[index]
    if (atStart && char !== '^') return false
    atStart = false
    if (char === '\\') index++
    else if (char === '[') {
      for (index++; index < source.length && source[index] !== ']'; index++) if (source[index] === '\\') index++
    } else if (char === '(') depth++
    else if (char === ')') depth--
    else if (char === '|' && depth === 0) atStart = true
  }
  return !atStart
}

/** Replaces the lexer's anchored rules, in every rule set, by sticky copies; the global ones keep their own search. */
export function anchorLexerRules() {
  const copies = new Map<RegExp, RegExp>()
  for (const sets of Object.values(marked.Lexer.rules)) {
    for (const table of Object.values(sets) as Record<string, unknown>[]) {
      for (const [name, rule] of Object.entries(table)) {
        if (!(rule instanceof RegExp) || rule instanceof AnchoredRule) continue
        if (/[gmy]/.test(rule.flags) || !isAnchored(rule.source)) continue
        if (!copies.has(rule)) copies.set(rule, new AnchoredRule(rule))
        table[name] = copies.get(rule)
      }
    }
  }
}

const BLANK_LINE = /\n[ \t]*\n/
const UNDERLINE = /\n {0,3}(?:=+|-+)[ \t]*(?:\n|$)/

/**
 * The setext heading rule stays slow even when sticky (the engine walks its repeated group a character at a time,
 * a few milliseconds per paragraph). A heading needs its underline before the first blank line, so without one there
 * the rule is not tried: answering nothing is what the rule itself would answer.
 */
export const setextHeadingGate: MarkedExtension = {
  tokenizer: {
    lheading(source) {
      const end = source.search(BLANK_LINE)
      return UNDERLINE.test(end < 0 ? source : source.slice(0, end)) ? false : undefined
    },
  },
}

const TEXT_STOP_AT_BREAK = '|\\b_| *\\n|'

/**
 * The inline text rule of the break-keeping rules takes the shortest run up to a stop, and one stop is blanks then a
 * line break, tried at every position of a run of blanks: quadratic in the run, seconds for a line with 20,000
 * blanks. Tried only where a run of blanks begins, the rule stops at the same place: inside a run the answer is the
 * one its first blank already gave, and the rule's own stops after a character followed by blanks and a line break
 * cover a run that begins after the first character.
 */
export function linearTextRule() {
  const table = marked.Lexer.rules.inline.breaks as unknown as Record<string, RegExp>
  const { source, flags } = table.text
  // anchoredRules.test.ts checks that the pinned marked's rule holds this stop.
  if (source.includes(TEXT_STOP_AT_BREAK)) table.text = new RegExp(source.replace(TEXT_STOP_AT_BREAK, '|\\b_|(?<! ) *\\n|'), flags)
}

/** The changes, made once for the page's renderer. */
export function speedUpLexer() {
  linearTextRule()
  anchorLexerRules()
  marked.use(setextHeadingGate, inlinePassTracking, addressStops, emphasisGate, codeSpanGate)
}
