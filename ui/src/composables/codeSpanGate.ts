import type { MarkedExtension } from 'marked'
import { Runs } from './emphasisRuns'
import { currentPass } from './inlinePasses'

function backtickRuns(text: string) {
  const runs = Runs.read(text, '`')
  const lastOfLength = new Map(runs.length.map((length, index) => [length, runs.start[index]]))
  return { runs, lastOfLength }
}

/**
 * A code span opened by a run of backticks closes at the next run of exactly that many (with text between, which any
 * later run has). Without one, marked's code rule reads to the end of the inline run for every such opener: a line of
 * runs of 1, 2, 3, … backticks took seconds at 1 MB. The last start of each length, noted once per inline run, answers
 * for the rule where it cannot match.
 */
export const codeSpanGate: MarkedExtension = {
  tokenizer: {
    codespan(src) {
      if (src.charCodeAt(0) !== 96) return undefined
      const pass = currentPass(this, src)
      if (!pass) return false
      const { runs, lastOfLength } = pass.table('backtick runs', ({ text }) => backtickRuns(text))
      const start = pass.offset(src)
      const run = runs.runAt(start)
      if (run < 0) return false
      // The opener is the rest of its run.
      const length = runs.start[run] + runs.length[run] - start
      return (lastOfLength.get(length) ?? -1) > start ? false : undefined
    },
  },
}
