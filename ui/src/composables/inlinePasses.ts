import { Lexer, type MarkedExtension, type MarkedOptions, type Token } from 'marked'
import { withLinearCodeMask } from './codeSpanMask'

/**
 * The text of one inline run of the lexer (a paragraph's, or an emphasis's inside it). Tokenizers see only the rest of
 * the run from where they stand; with the whole run they can find where that is, and read tables built once for the
 * run instead of scanning the rest of it again at every position.
 */
export class InlinePass {
  private readonly tables = new Map<string, unknown>()

  constructor(readonly text: string) {}

  /** Where the rest `src` starts in the run. */
  offset(src: string): number {
    return this.text.length - src.length
  }

  /** The table `build` makes for this run, built on first use. */
  table<T>(name: string, build: (pass: InlinePass) => T): T {
    let table = this.tables.get(name) as T | undefined
    if (table === undefined) {
      table = build(this)
      this.tables.set(name, table)
    }
    return table
  }
}

/** A lexer that keeps the stack of the inline runs it is in, and masks code spans in one reading. */
class PassLexer extends Lexer {
  readonly passes: InlinePass[] = []

  constructor(options?: MarkedOptions) {
    super(options)
    const tokenizer = this.options.tokenizer!
    tokenizer.rules = withLinearCodeMask(tokenizer.rules)
  }

  override inlineTokens(src: string, tokens?: Token[]): Token[] {
    this.passes.push(new InlinePass(src))
    try {
      return super.inlineTokens(src, tokens)
    } finally {
      this.passes.pop()
    }
  }
}

/**
 * The run a tokenizer is called in, with `src` the rest of it, or null where that is not known: another lexer, or
 * extensions that cut the rest short before the text tokenizer sees it.
 */
export function currentPass(tokenizer: { lexer: unknown }, src: string): InlinePass | null {
  const lexer = tokenizer.lexer
  if (!(lexer instanceof PassLexer) || lexer.options.extensions?.startInline) return null
  const pass = lexer.passes.at(-1)
  return pass && pass.text.length >= src.length ? pass : null
}

/** Makes the renderer's lexer one that keeps its inline runs. */
export const inlinePassTracking: MarkedExtension = {
  hooks: {
    provideLexer(this: { block?: boolean }, block = this.block) {
      if (!block) return false as unknown as typeof Lexer.lex
      return (src: string, options?: MarkedOptions) => new PassLexer(options).lex(src)
    },
  },
}
