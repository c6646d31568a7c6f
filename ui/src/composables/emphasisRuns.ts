/**
 * The delimiter runs of one character (`*`, `_` or `~`) in an inline run's masked text, each with the side the
 * lexer's closing-delimiter rule gives it, and walks over them that answer in a few steps whether an opener finds its
 * closer.
 *
 * marked's emphasis tokenizer, for each opener, reads the text after it with that rule, counting the runs it meets
 * until they balance; an opener that finds none reads on to the last run that could close. Every opener of a long line
 * did this again: `_a _a _a … a_` or `\n__a…a_` lines took seconds at 30 KB. The rule gives each run the same match
 * wherever the reading started (its matches begin at the character before a run, which nothing earlier consumes), so
 * the sides are read once, and the counting becomes sums over the runs.
 */

export const OPENS = 1
export const CLOSES = 2
export const BOTH = 3

/**
 * What meeting a run does to an opener's count: `open` adds its length, `close` takes it away and may end the opener,
 * `skip` leaves the count, `fail` ends the reading without a closer, and `closeInner` takes the length away only where
 * the count holds it (closing a span opened inside), never ending the opener.
 */
export type Step = 'open' | 'close' | 'skip' | 'fail' | 'closeInner'

/** The runs of one character in a text, in order. */
export class Runs {
  readonly start: number[] = []
  readonly length: number[] = []

  static read(text: string, char: string): Runs {
    const runs = new Runs()
    runs.collect(text, char, () => true)
    return runs
  }

  /** Collects the runs; `keep` sees each run before it is added, and stops the reading by answering false. */
  protected collect(text: string, char: string, keep: (start: number, end: number) => boolean): boolean {
    const code = char.charCodeAt(0)
    for (let index = text.indexOf(char); index >= 0; index = text.indexOf(char, index)) {
      let end = index + 1
      while (text.charCodeAt(end) === code) end++
      if (!keep(index, end)) return false
      this.start.push(index)
      this.length.push(end - index)
      index = end
    }
    return true
  }

  /** The run holding `position`, or -1. */
  runAt(position: number): number {
    let low = 0
    let high = this.start.length
    while (low < high) {
      const middle = (low + high) >> 1
      if (this.start[middle] <= position) low = middle + 1
      else high = middle
    }
    return low > 0 && position < this.start[low - 1] + this.length[low - 1] ? low - 1 : -1
  }
}

export class DelimiterRuns extends Runs {
  /** Where the rule's match of each run begins (the character before it), and the side it gives the run. */
  readonly before: number[] = []
  readonly side: number[] = []
  private readonly walks = new Map<number, Walk>()

  /**
   * `closer` is the closing-delimiter rule, sticky. Null where the rule does not take some run whole, which the
   * reasoning above needs.
   */
  static classify(masked: string, char: string, closer: RegExp): DelimiterRuns | null {
    const runs = new DelimiterRuns()
    const whole = runs.collect(masked, char, (index, end) => {
      const low = masked.charCodeAt(index - 1)
      const high = masked.charCodeAt(index - 2)
      const before = index - (low >= 0xdc00 && low <= 0xdfff && high >= 0xd800 && high <= 0xdbff ? 2 : 1)
      let side = 0
      // From the start of the text the rule's first alternative can match instead; no opener reads from there.
      if (before >= 1) {
        closer.lastIndex = before
        const match = closer.exec(masked)
        const group = match ? match.findIndex((part, at) => at > 0 && part !== undefined) : -1
        if (group > 0) {
          if (match!.index + match![0].length !== end || match![group].length !== end - index) return false
          side = group <= 2 ? CLOSES : group <= 4 ? OPENS : BOTH
        }
      }
      runs.before.push(before)
      runs.side.push(side)
      return true
    })
    return whole ? runs : null
  }

  /** The first run whose match begins at or after `position`. */
  firstFrom(position: number): number {
    let low = 0
    let high = this.before.length
    while (low < high) {
      const middle = (low + high) >> 1
      if (this.before[middle] < position) low = middle + 1
      else high = middle
    }
    return low
  }

  /** The walk for openers that treat runs by `step`, made once per `key`. */
  walk(key: number, step: (side: number, length: number) => Step): Walk {
    let walk = this.walks.get(key)
    if (!walk) {
      walk = new Walk(this, step)
      this.walks.set(key, walk)
    }
    return walk
  }
}

const NONE = 0x7fffffff

/**
 * Prefix sums of the runs' additive changes, the lowest sum reached before the next stop, and the stops (a run that
 * ends the reading, or one whose change depends on the count so far).
 */
export class Walk {
  private readonly sums: Int32Array
  private readonly lowest: Int32Array
  private readonly nextStop: Int32Array
  private readonly kinds: Step[]

  constructor(
    private readonly runs: DelimiterRuns,
    step: (side: number, length: number) => Step,
  ) {
    const count = runs.start.length
    this.kinds = runs.side.map((side, index) => step(side, runs.length[index]))
    this.sums = new Int32Array(count + 1)
    for (let index = 0; index < count; index++) this.sums[index + 1] = this.sums[index] + this.change(index)
    this.lowest = new Int32Array(count + 1)
    this.nextStop = new Int32Array(count + 1)
    this.lowest[count] = NONE
    this.nextStop[count] = count
    for (let index = count - 1; index >= 0; index--) {
      const kind = this.kinds[index]
      if (kind === 'fail' || kind === 'closeInner') {
        this.lowest[index] = NONE
        this.nextStop[index] = index
      } else {
        this.lowest[index] = Math.min(this.sums[index + 1], this.lowest[index + 1])
        this.nextStop[index] = this.nextStop[index + 1]
      }
    }
  }

  private change(index: number): number {
    const kind = this.kinds[index]
    return kind === 'open' ? this.runs.length[index] : kind === 'close' ? -this.runs.length[index] : 0
  }

  /**
   * Whether an opener reading from run `from`, its count starting at 0, reaches `limit` or below at a run that may
   * end it: the count goes up by an opening run's length and down by a closing one's.
   */
  reaches(from: number, limit: number): boolean {
    let count = 0
    for (let index = from; index < this.runs.start.length; ) {
      const stop = this.nextStop[index]
      if (this.lowest[index] !== NONE && count + this.lowest[index] - this.sums[index] <= limit) return true
      if (stop >= this.runs.start.length || this.kinds[stop] === 'fail') return false
      count += this.sums[stop] - this.sums[index]
      const length = this.runs.length[stop]
      if (count >= length) count -= length
      index = stop + 1
    }
    return false
  }
}
