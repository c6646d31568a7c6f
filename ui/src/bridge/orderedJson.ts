// JSON text that keeps the order of every input name. `JSON.parse` and object literals put integer-like keys
// ("10", "2024") first and treat "__proto__" as the prototype, so the maps of inputs and values travel as `Map`s:
// read from the answer's text as it stands, written back in their own order.

/** Members of this name whose value is a JSON object are read as a `Map`; nothing inside such a map is. */
export type MapMembers = ReadonlySet<string>

const WHITESPACE = /[ \t\n\r]*/y
const NUMBER = /-?(?:0|[1-9]\d*)(?:\.\d+)?(?:[eE][+-]?\d+)?/y
const PLAIN_STRING = /"[^"\\\u0000-\u001f]*"/y
const STRING = /"(?:[^"\\\u0000-\u001f]|\\(?:["\\/bfnrt]|u[0-9a-fA-F]{4}))*"/y

// Set as own data properties, the way `JSON.parse` sets them, so "__proto__" stays an ordinary member.
function setMember(target: Record<string, unknown>, name: string, value: unknown) {
  Object.defineProperty(target, name, { value, writable: true, enumerable: true, configurable: true })
}

class Reader {
  private position = 0

  constructor(
    private readonly text: string,
    private readonly maps: MapMembers,
  ) {}

  read(): unknown {
    const value = this.value(false)
    this.skipWhitespace()
    if (this.position !== this.text.length) this.fail()
    return value
  }

  private fail(): never {
    throw new SyntaxError(`Invalid JSON at position ${this.position}`)
  }

  private skipWhitespace() {
    WHITESPACE.lastIndex = this.position
    WHITESPACE.test(this.text)
    this.position = WHITESPACE.lastIndex
  }

  private match(pattern: RegExp): string | null {
    pattern.lastIndex = this.position
    const found = pattern.exec(this.text)
    if (found === null) return null
    this.position = pattern.lastIndex
    return found[0]
  }

  private expect(char: string) {
    this.skipWhitespace()
    if (this.text[this.position] !== char) this.fail()
    this.position++
  }

  private string(): string {
    const plain = this.match(PLAIN_STRING)
    if (plain !== null) return plain.slice(1, -1)
    const escaped = this.match(STRING)
    if (escaped === null) this.fail()
    return JSON.parse(escaped) as string
  }

  private literal(word: string, value: unknown): unknown {
    if (!this.text.startsWith(word, this.position)) this.fail()
    this.position += word.length
    return value
  }

  private value(insideMap: boolean): unknown {
    this.skipWhitespace()
    switch (this.text[this.position]) {
      case '{':
        return this.object(insideMap)
      case '[':
        return this.array(insideMap)
      case '"':
        return this.string()
      case 't':
        return this.literal('true', true)
      case 'f':
        return this.literal('false', false)
      case 'n':
        return this.literal('null', null)
      default: {
        const number = this.match(NUMBER)
        if (number === null) this.fail()
        return Number(number)
      }
    }
  }

  private array(insideMap: boolean): unknown[] {
    this.position++
    const items: unknown[] = []
    this.skipWhitespace()
    if (this.text[this.position] === ']') {
      this.position++
      return items
    }
    for (;;) {
      items.push(this.value(insideMap))
      this.skipWhitespace()
      if (this.text[this.position] === ']') break
      this.expect(',')
    }
    this.position++
    return items
  }

  // Calls `member` once per member, in the text's order.
  private members(member: (name: string) => void) {
    this.position++
    this.skipWhitespace()
    if (this.text[this.position] === '}') {
      this.position++
      return
    }
    for (;;) {
      this.skipWhitespace()
      if (this.text[this.position] !== '"') this.fail()
      const name = this.string()
      this.expect(':')
      member(name)
      this.skipWhitespace()
      if (this.text[this.position] === '}') break
      this.expect(',')
    }
    this.position++
  }

  private object(insideMap: boolean): Record<string, unknown> {
    const target: Record<string, unknown> = {}
    this.members((name) => {
      this.skipWhitespace()
      const asMap = !insideMap && this.maps.has(name) && this.text[this.position] === '{'
      setMember(target, name, asMap ? this.map() : this.value(insideMap))
    })
    return target
  }

  // A name given twice keeps its first place and its last value, as the back end reads it.
  private map(): Map<string, unknown> {
    const entries = new Map<string, unknown>()
    this.members((name) => entries.set(name, this.value(true)))
    return entries
  }
}

/** Parses JSON text like `JSON.parse`, with the members named in `maps` read as ordered maps. */
export function readJson(text: string, maps: MapMembers = new Set()): unknown {
  return new Reader(text, maps).read()
}

function write(value: unknown, out: string[]): boolean {
  if (value === undefined || typeof value === 'function' || typeof value === 'symbol') return false
  if (value === null || typeof value !== 'object') {
    out.push(JSON.stringify(value) ?? 'null')
    return true
  }
  if (Array.isArray(value)) {
    out.push('[')
    value.forEach((item, index) => {
      if (index > 0) out.push(',')
      if (!write(item, out)) out.push('null')
    })
    out.push(']')
    return true
  }
  const entries = value instanceof Map ? value.entries() : Object.entries(value)
  out.push('{')
  let first = true
  for (const [name, item] of entries as Iterable<[unknown, unknown]>) {
    const start = out.length
    out.push(first ? '' : ',', JSON.stringify(String(name)), ':')
    if (write(item, out)) first = false
    else out.length = start
  }
  out.push('}')
  return true
}

/**
 * JSON text like `JSON.stringify`, except that a `Map` is written as an object whose members follow the map's
 * order. Members without a JSON value (undefined) are left out, as `JSON.stringify` leaves them out.
 */
export function writeJson(value: unknown): string {
  const out: string[] = []
  if (!write(value, out)) return 'null'
  return out.join('')
}
