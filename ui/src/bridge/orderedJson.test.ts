import { describe, expect, it } from 'vitest'
import { writeJson } from './orderedJson'

// Names that plain object keys reorder ("10", "2", "0") or swallow ("__proto__"), and names of Object.prototype.
const tricky = ['b', '10', '__proto__', 'constructor', 'toString', '007', '2', '0', 'hasOwnProperty', '']

describe('writeJson', () => {
  it('writes maps in their own order and everything else as JSON.stringify does', () => {
    const inputs = new Map(tricky.map((name) => [name, { type: 'string', description: undefined }]))
    const text = writeJson({ id: 't', inputs, skip: undefined, list: [1, undefined, 'x'], n: NaN })
    expect(text).toBe(
      `{"id":"t","inputs":{${tricky.map((name) => `"${name}":{"type":"string"}`).join(',')}},"list":[1,null,"x"],"n":null}`,
    )
    const plain = { a: [true, null, { 'é"\n': 1.5 }], b: 'x' }
    expect(writeJson(plain)).toBe(JSON.stringify(plain))
  })
})
