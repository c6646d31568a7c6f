import { describe, expect, it } from 'vitest'
import { readJson, writeJson } from './orderedJson'

const MAPS = new Set(['inputs', 'values'])

// Names that plain object keys reorder ("10", "2", "0") or swallow ("__proto__"), and names of Object.prototype.
const tricky = ['b', '10', '__proto__', 'constructor', 'toString', '007', '2', '0', 'hasOwnProperty', '']

describe('readJson', () => {
  it('reads the members named as maps in the order of the text, every name kept', () => {
    const text = `{"id":"t","inputs":{${tricky.map((name) => `"${name}":{"type":"string","default":"${name}"}`).join(',')}}}`
    const answer = readJson(text, MAPS) as { id: string; inputs: Map<string, { default: string }> }
    expect([...answer.inputs.keys()]).toEqual(tricky)
    expect(answer.inputs.get('__proto__')).toEqual({ type: 'string', default: '__proto__' })
    expect(answer.id).toBe('t')
  })

  it('reads what JSON.parse reads, and members called "__proto__" as own members', () => {
    const texts = [
      '{"a":[1,-2.5e3,true,false,null,"x"],"b":{}}',
      ' [ { "k" : "v" } , [ ] ] ',
      '"\\u00e9\\n\\"\\\\ \\/"',
      '-0',
      '{"inputs":"not an object","values":null}',
    ]
    for (const text of texts) expect(readJson(text, MAPS)).toEqual(JSON.parse(text))
    const own = readJson('{"__proto__":{"polluted":1}}') as Record<string, unknown>
    expect(Object.getPrototypeOf(own)).toBe(Object.prototype)
    expect(Object.keys(own)).toEqual(['__proto__'])
    expect(({} as Record<string, unknown>).polluted).toBeUndefined()
  })

  it('keeps a name given twice at its first place with its last value', () => {
    const answer = readJson('{"values":{"a":1,"b":2,"a":3}}', MAPS) as { values: Map<string, number> }
    expect([...answer.values]).toEqual([['a', 3], ['b', 2]])
  })

  it.each(['', '{', '{"a":1,}', '[1 2]', '{"a" 1}', 'tru', '01', '"\u0001"', '{} x', "{'a':1}"])(
    'refuses %j like JSON.parse',
    (text) => {
      expect(() => JSON.parse(text)).toThrow(SyntaxError)
      expect(() => readJson(text, MAPS)).toThrow(SyntaxError)
    },
  )
})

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

  it('reads back what it wrote, names and order unchanged', () => {
    const values = new Map<string, unknown>(tricky.map((name, index) => [name, index % 2 ? [name] : index]))
    const back = readJson(writeJson({ values }), MAPS) as { values: Map<string, unknown> }
    expect([...back.values]).toEqual([...values])
  })
})
