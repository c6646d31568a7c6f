import { marked, Marked } from 'marked'
import { describe, expect, it } from 'vitest'
import { randomTexts } from '@/testing/randomTexts'
import { CODE_MASK_SOURCE } from './codeSpanMask'
import { TEXT_ADDRESS_AHEAD, TEXT_ADDRESS_STOP, TEXT_LOCAL_PART, URL_ADDRESS } from './addressStops'
// The page's renderer: the shared marked with the lexer changes.
import './useMarkdown'

// marked configured as the page's renderer, without its tokenizers and lexer. The rule tables are shared: the rewrites
// anchoredRules.ts makes in them are compared with the originals in anchoredRules.test.ts.
const stock = new Marked({ gfm: true, breaks: true })

function expectStockRendering(seed: number, pieces: string[], rounds: number) {
  for (const [round, text] of randomTexts(seed, pieces, rounds, 16)) {
    const html = marked.parse(text, { async: false })
    const expected = stock.parse(text, { async: false })
    if (html !== expected) expect({ round, text, html }).toEqual({ round, text, html: expected })
  }
}

describe("the renderer's lexer", () => {
  it("finds in marked's rules the parts it reads", () => {
    const { inline } = marked.Lexer.rules
    const changed = "marked's rules changed: check the file named"
    for (const part of [TEXT_LOCAL_PART, TEXT_ADDRESS_AHEAD, TEXT_ADDRESS_STOP])
      expect(inline.breaks.text.source, `${changed} (addressStops.ts)`).toContain(part)
    expect(inline.breaks.url.source, `${changed} (addressStops.ts)`).toContain(URL_ADDRESS)
    expect(inline.breaks.anyPunctuationOutsideCode.source, `${changed} (codeSpanMask.ts)`).toBe(CODE_MASK_SOURCE)
    // emphasisGate.ts: the closing rules' first alternative is the one read only at the start.
    for (const rule of [inline.breaks.emStrongRDelimAst, inline.breaks.emStrongRDelimUnd])
      expect(rule.source.slice(0, rule.source.indexOf('|')), `${changed} (emphasisGate.ts)`).toMatch(/^\^\[\^_\*\]\*\?[^|]*\(\?=(__|\\\*\\\*)\)$/)
  })

  // Each text of up to 16 pieces: 60,000 of delimiter runs among the constructs that hide or end them, and 60,000 of
  // email addresses and links among the characters that cut a text into tokens.
  it('renders delimiters, code spans and escapes as stock marked does', () => {
    const pieces = ['*', '_', '~', '**', '__', '~~', '***', 'a', 'b', ' ', '\n', '\t', '.', '(', '!', ':', '`', '``']
      .concat(['[a](b)', '[', '](<b)', '\\', '\\*', '\\`', '<b>', 'é', '😀', '\ud83d', '\u00a0', 'a_b', '*a*', '_a_', '~a~'])
    expectStockRendering(11, pieces, 60_000)
  })

  it('renders email addresses and links as stock marked does', () => {
    const pieces = ['a', 'Z', '9', '_', '*', '~', '`', '.', '-', '+', '@', 'a@b.co', '@b.c', 'mailto:', 'xmpp:', 'www.']
      .concat(['http://', 'ftp://', '%', '!', '#', "'", '/', '=', '?', '{', '|', ' ', '\n', '  \n', '<', '>', '&', '(', ')'])
      .concat(['[', ']', '\\', 'é'])
    expectStockRendering(12, pieces, 60_000)
  })
})
