import { marked } from 'marked'
import { describe, expect, it } from 'vitest'
import { randomTexts } from '@/testing/randomTexts'
import { anchorLexerRules, isAnchored, linearTextRule, setextHeadingGate } from './anchoredRules'

const CORPUS = [
  '# Title\n\nSetext heading\n===\n\nAnother one\n---\n\n***\n- - -\n___\n',
  'A paragraph with **bold**, *em*, ***both***, _under_, ~~gone~~, `code`, ``a ` b``, a\nbreak and a  \nhard one.\n',
  '> quote\n> > nested\ncontinued\n\n- item\n- [ ] task\n  - nested\n1. one\n2) two\n\n    indented code\n',
  '```js\nconst x = 1\n```\n~~~\n{{ name }}\n~~~\n\n| a | b |\n|:--|--:|\n| 1 | 2 |\n',
  '[link](https://example.com "t") ![img](x.png) [ref][r] [r] <https://auto.example> www.example.com a@b.co\n\n[r]: /url\n',
  '<div>html\n\n</div>\n<span class="x">inline</span> <!-- comment --> \\*escaped\\* &amp; &#35;\n',
  'Under\n   ===\ntabbed\n\t===\nfour\n    ---\nlazy\ncontinued\n--- \nblank\n\n===\n',
  '{% if flag %}\nText {{ field_1 }} and {{field_2}}.\n{% else %}\n- other\n{% endif %}\n\nLorem ipsum dolor sit amet.\n',
].join('\n')

describe('anchored lexer rules', () => {
  it("find marked's rule tables laid out as anchoredRules.ts expects", () => {
    const changed = 'marked changed the layout of marked.Lexer.rules, which anchoredRules.ts rewrites: check that file'
    const rules = marked.Lexer.rules as unknown as Record<string, Record<string, Record<string, unknown>>>
    expect(Object.keys(rules).sort(), changed).toEqual(['block', 'inline'])
    for (const [kind, sets] of Object.entries(rules)) {
      expect(Object.keys(sets), `${changed} (${kind})`).toContain('gfm')
      for (const table of Object.values(sets))
        expect(Object.values(table).filter((rule) => rule instanceof RegExp).length, `${changed} (${kind})`).toBeGreaterThan(5)
    }
    expect(rules.block.gfm.paragraph, `${changed} (block.gfm.paragraph)`).toBeInstanceOf(RegExp)
  })

  it.each([
    ['^a', true],
    ['^a|^b', true],
    ['^(?:a|b)c', true],
    ['^[|]x|^y', true],
    ['^a\\|b', true],
    ['^a|b', false],
    ['^a|', false],
    ['a^', false],
    ['\\^a', false],
  ])('%s anchored: %s', (source, anchored) => {
    expect(isAnchored(source)).toBe(anchored)
  })

  it('match exactly what the original patterns match, and the rendering stays the same', () => {
    const before = marked.parse(CORPUS, { gfm: true, breaks: true, async: false })
    const originals = new Map<string, RegExp>()
    const walk = (visit: (key: string, rule: RegExp) => void) => {
      for (const [kind, sets] of Object.entries(marked.Lexer.rules))
        for (const [set, table] of Object.entries(sets))
          for (const [name, rule] of Object.entries(table as Record<string, unknown>))
            if (rule instanceof RegExp) visit(`${kind}.${set}.${name}`, rule)
    }
    walk((key, rule) => originals.set(key, rule))
    anchorLexerRules()
    let replaced = 0
    const mismatches: string[] = []
    const shape = (match: RegExpExecArray | null) => JSON.stringify(match && [...match, match.index, match.groups])
    walk((key, rule) => {
      const original = originals.get(key)!
      if (rule === original) return
      replaced++
      expect(rule.source).toBe(original.source)
      // Every position of the corpus, and twice in a row, as the lexer calls them.
      for (let start = 0; start < CORPUS.length; start++) {
        const text = CORPUS.slice(start)
        const expected = shape(original.exec(text))
        if (shape(rule.exec(text)) !== expected || rule.test(text) !== (expected !== 'null')) mismatches.push(`${key} at ${start}`)
      }
    })
    expect(mismatches).toEqual([])
    expect(replaced).toBeGreaterThan(50)
    expect(marked.parse(CORPUS, { gfm: true, breaks: true, async: false })).toBe(before)
  })

  it('skip the setext heading rule only where it cannot match', () => {
    const before = marked.parse(CORPUS, { gfm: true, breaks: true, async: false })
    const gate = setextHeadingGate.tokenizer!.lheading! as (source: string) => false | undefined
    let headings = 0
    for (let start = 0; start < CORPUS.length; start++) {
      const text = CORPUS.slice(start)
      for (const rule of [marked.Lexer.rules.block.gfm.lheading, marked.Lexer.rules.block.gfm.lheadingAfterDef]) {
        if (rule.exec(text) === null) continue
        headings++
        expect(gate(text), `at ${start}`).toBe(false)
      }
    }
    expect(headings).toBeGreaterThan(10)
    marked.use(setextHeadingGate)
    expect(marked.parse(CORPUS, { gfm: true, breaks: true, async: false })).toBe(before)
  })
})

describe('the inline text rule', () => {
  // Taken before any test rewrites the rules.
  const original = (marked.Lexer.rules.inline.breaks as unknown as Record<string, RegExp>).text
  const PIECES = [' ', '  ', '\n', '\t', 'a', 'Z', '9', 'é', '_', '*', '`', '~', '@', '.', '-', ':', '(', ')', '\\', '<', '!', '[']
    .concat(['www.', 'http://', 'mailto:', 'h'])

  it('stops where the original stops, on 100,000 random texts', () => {
    linearTextRule()
    const rewritten = (marked.Lexer.rules.inline.breaks as unknown as Record<string, RegExp>).text
    expect(rewritten.source, "the pinned marked's text rule lost the stop that linearTextRule rewrites").not.toBe(original.source)
    const shape = (match: RegExpExecArray | null) => JSON.stringify(match && [...match, match.index])
    for (const [round, text] of randomTexts(7, PIECES, 100_000)) {
      const expected = shape(original.exec(text))
      if (shape(rewritten.exec(text)) !== expected) expect({ round, text, match: shape(rewritten.exec(text)) }).toEqual({ round, text, match: expected })
    }
  })
})
