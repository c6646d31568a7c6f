// JSON text that keeps the order of every input name. `JSON.stringify` and object literals put integer-like keys
// ("10", "2024") first and treat "__proto__" as the prototype, so the maps of inputs and values are `Map`s, written
// back in their own order. (Answers bring them as [name, value] pairs: see promptLibrary.)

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
