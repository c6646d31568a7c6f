import { type MarkedExtension, Tokenizer } from 'marked'
import { currentPass, type InlinePass } from './inlinePasses'

/**
 * The GFM inline rules look for an email address at every token: the text rule asks whether a run of the address's
 * characters ending in `@` starts here or after the next character, and the url rule reads such a run before it finds
 * no `@` after it. Each token re-reads the whole run ahead, so a long line of address characters cut into many tokens
 * (underscores, asterisks, `%%NAME%%` markers) took seconds at 100 KB. Here the runs are measured once per inline run,
 * and the rules are tried without their address alternatives, the answers being put back from those measures.
 *
 * The alternatives are marked 18.4.1's (pinned in package.json); stockRendering.test.ts checks that its rules hold
 * them, and renders random texts with both.
 */
export const TEXT_LOCAL_PART = '[A-Za-z0-9.+-]+(?=@)|'
export const TEXT_ADDRESS_AHEAD = "|(?=[a-zA-Z0-9.!#$%&'*+\\/=?_`{\\|}~-]+@)"
export const TEXT_ADDRESS_STOP = "|[^a-zA-Z0-9.!#$%&'*+\\/=?_`{\\|}~-](?=[a-zA-Z0-9.!#$%&'*+\\/=?_`{\\|}~-]+@)"
export const URL_ADDRESS = '|^[A-Za-z0-9._+-]+(@)[a-zA-Z0-9-_]+(?:\\.[a-zA-Z0-9-_]*[a-zA-Z0-9])+(?![\\w-])'

const AT = 64

/** A lookup of the ASCII characters a class holds; the rules read code units, and their classes are ASCII only. */
function asciiClass(pattern: RegExp): Uint8Array {
  const holds = new Uint8Array(128)
  for (let code = 0; code < 128; code++) holds[code] = pattern.test(String.fromCharCode(code)) ? 1 : 0
  return holds
}

const ADDRESS_CHAR = asciiClass(/[a-zA-Z0-9.!#$%&'*+/=?_`{|}~-]/)
const TEXT_LOCAL_CHAR = asciiClass(/[A-Za-z0-9.+-]/)
const URL_LOCAL_CHAR = asciiClass(/[A-Za-z0-9._+-]/)

/** For each position, where the run of the class's characters starting there ends. */
function runEnds(text: string, holds: Uint8Array): Int32Array {
  const ends = new Int32Array(text.length + 1)
  ends[text.length] = text.length
  for (let index = text.length - 1; index >= 0; index--) {
    const code = text.charCodeAt(index)
    ends[index] = code < 128 && holds[code] ? ends[index + 1] : index
  }
  return ends
}

class AddressRuns {
  readonly address: Int32Array
  readonly textLocal: Int32Array
  readonly urlLocal: Int32Array
  /** For each position, the first one from there that the text rule's address stop takes, or the text's length. */
  readonly nextStop: Int32Array
  private readonly domains = new Map<number, boolean>()

  constructor(readonly text: string) {
    this.address = runEnds(text, ADDRESS_CHAR)
    this.textLocal = runEnds(text, TEXT_LOCAL_CHAR)
    this.urlLocal = runEnds(text, URL_LOCAL_CHAR)
    this.nextStop = new Int32Array(text.length + 1)
    this.nextStop[text.length] = text.length
    for (let index = text.length - 1; index >= 0; index--) {
      const code = text.charCodeAt(index)
      const stops = !(code < 128 && ADDRESS_CHAR[code]) && this.endsAtSign(this.address, index + 1)
      this.nextStop[index] = stops ? index : this.nextStop[index + 1]
    }
  }

  /** Whether a run from `index` holds a character and is followed by `@`. */
  endsAtSign(ends: Int32Array, index: number): boolean {
    return index < this.text.length && ends[index] > index && this.text.charCodeAt(ends[index]) === AT
  }

  /** Whether the `@` at `index` is followed by a domain the url rule takes. */
  domainAt(index: number, domain: RegExp): boolean {
    let found = this.domains.get(index)
    if (found === undefined) {
      domain.lastIndex = index
      found = domain.test(this.text)
      this.domains.set(index, found)
    }
    return found
  }
}

function addressRuns(pass: InlinePass): AddressRuns | null {
  return pass.table('addressRuns', ({ text }) => (text.includes('@') ? new AddressRuns(text) : null))
}

/** A rule without some of its alternatives, read from the start only; null where the rule lacks one of them. */
function without(rule: RegExp, parts: string[]): RegExp | null {
  let source = rule.source
  for (const part of parts) {
    const at = source.indexOf(part)
    if (at < 0 || source.indexOf(part, at + 1) >= 0) return null
    source = source.slice(0, at) + source.slice(at + part.length)
  }
  return new RegExp(source, `${rule.flags.replace(/[gy]/g, '')}y`)
}

function cached<T>(make: (rule: RegExp) => T) {
  const made = new WeakMap<RegExp, T>()
  return (rule: RegExp) => {
    if (!made.has(rule)) made.set(rule, make(rule))
    return made.get(rule)!
  }
}

const textWithoutAddresses = cached((rule) => without(rule, [TEXT_LOCAL_PART, TEXT_ADDRESS_STOP, TEXT_ADDRESS_AHEAD]))
const urlParts = cached((rule) => {
  const rest = without(rule, [URL_ADDRESS])
  return rest && { rest, domain: new RegExp(URL_ADDRESS.slice(URL_ADDRESS.indexOf('(@)')), 'y') }
})

function exec(rule: RegExp, src: string) {
  rule.lastIndex = 0
  return rule.exec(src)
}

/**
 * What the full text rule takes from `src`, from what it takes without its address alternatives (`found`). Those
 * come in three places: a local part ending in `@` at the start; after the first character, a run of address
 * characters ending in `@`, which ends the text there; and further on, a character before such a run, which ends it
 * after that character unless another stop came first (at the same place the other stops are tried first).
 */
function textTaken(runs: AddressRuns, start: number, found: RegExpExecArray): string {
  const { text } = runs
  if (runs.endsAtSign(runs.textLocal, start)) return text.slice(start, runs.textLocal[start])
  const first = found[1]
  // Without a first part it was the alternative before an address scheme, which comes before the others too.
  if (first === undefined || found[0].length === first.length) return found[0]
  const after = start + first.length
  if (runs.endsAtSign(runs.address, after)) return first
  const stop = runs.nextStop[after]
  const end = start + found[0].length
  return stop < end - 1 ? text.slice(start, stop + 1) : found[0]
}

type TextTokenizer = { lexer: unknown; rules: { inline: { text: RegExp; url: RegExp } } }
type MeasuredText = TextTokenizer & { raw: string }

const measured = new WeakMap<TextTokenizer, MeasuredText>()

/** The tokenizer, seen by marked's own text tokenizer as one whose text rule takes `raw`: that makes the token. */
function measuredText(tokenizer: TextTokenizer): MeasuredText {
  let found = measured.get(tokenizer)
  if (!found) {
    const view: MeasuredText = Object.create(tokenizer)
    view.raw = ''
    view.rules = { inline: { text: { exec: () => [view.raw] } } } as unknown as TextTokenizer['rules']
    found = view
    measured.set(tokenizer, found)
  }
  return found
}

export const addressStops: MarkedExtension = {
  tokenizer: {
    inlineText(this: TextTokenizer, src) {
      const pass = currentPass(this, src)
      const rule = textWithoutAddresses(this.rules.inline.text)
      const found = pass && rule && exec(rule, src)
      if (!pass || !found) return false
      const runs = addressRuns(pass)
      const measured = measuredText(this)
      measured.raw = runs ? textTaken(runs, pass.offset(src), found) : found[0]
      return Tokenizer.prototype.inlineText.call(measured, src)
    },
    url(this: TextTokenizer, src) {
      const pass = currentPass(this, src)
      const parts = urlParts(this.rules.inline.url)
      if (!pass || !parts) return false
      // A link or a scheme's address, taken by the rule's other alternatives.
      if (exec(parts.rest, src)) return false
      const runs = addressRuns(pass)
      const start = pass.offset(src)
      const address = runs !== null && runs.endsAtSign(runs.urlLocal, start) && runs.domainAt(runs.urlLocal[start], parts.domain)
      return address ? false : undefined
    },
  },
}
