/**
 * The opening tags that `/\{%\s*if\s+(.+?)\s*%\}/g` finds, found by index instead. The pattern itself backtracks
 * on `{% if` and a long run of blanks with no `%}` after it: every split of the run between `\s+`, the condition
 * and `\s*` is tried, cubic in the run's length, and a template holding such a run froze the page.
 */

export interface OpeningTag {
  index: number
  end: number
  /** What the pattern's group captures. */
  condition: string
}

// JavaScript's `\s`, and the line terminators that `.` does not match.
export function isSpace(code: number): boolean {
  if (code <= 0x20) return code === 0x20 || (code >= 0x09 && code <= 0x0d)
  if (code < 0xa0) return false
  return (
    code === 0xa0 ||
    code === 0x1680 ||
    (code >= 0x2000 && code <= 0x200a) ||
    code === 0x2028 ||
    code === 0x2029 ||
    code === 0x202f ||
    code === 0x205f ||
    code === 0x3000 ||
    code === 0xfeff
  )
}

function isLineTerminator(code: number): boolean {
  return code === 0x0a || code === 0x0d || code === 0x2028 || code === 0x2029
}

/**
 * Every match in order, each search starting where the previous match ended, as matchAll and a global replace
 * take them. Tag starts only grow, so each "next ... at or after" answer is kept and walked forward, never searched
 * again from the start: the whole scan is linear in the text.
 */
export function* openingTags(text: string, from = 0): Generator<OpeningTag> {
  const length = text.length
  const forward = (test: (code: number) => boolean) => {
    let found = -1
    return (start: number) => {
      if (found < start) {
        found = start
        while (found < length && !test(text.charCodeAt(found))) found++
      }
      return found
    }
  }
  const nextTerminator = forward(isLineTerminator)
  const nextNonSpace = forward((code) => !isSpace(code))
  let close = -2
  const nextClose = (start: number) => {
    if (close !== -1 && close < start) close = text.indexOf('%}', start)
    return close
  }
  const skipSpace = (start: number) => {
    let index = start
    while (index < length && isSpace(text.charCodeAt(index))) index++
    return index
  }

  for (let start = text.indexOf('{%', from); start !== -1; ) {
    const keyword = skipSpace(start + 2)
    const afterIf = keyword + 2
    const condition = skipSpace(afterIf)
    if (text.startsWith('if', keyword) && condition > afterIf) {
      const tag = matchAt(start, afterIf, condition)
      if (tag) {
        yield tag
        start = text.indexOf('{%', tag.end)
        continue
      }
    }
    start = text.indexOf('{%', start + 1)
  }

  // `\s+` takes the whole run of blanks first; the shortest condition then ends at the first `%}` after its first
  // character, with the blanks before that `%}` left to `\s*`, provided no line break comes before those blanks.
  function matchAt(start: number, afterIf: number, condition: number): OpeningTag | undefined {
    if (condition < length) {
      const close = nextClose(condition + 1)
      const lineEnd = nextTerminator(condition)
      if (close !== -1 && (close < lineEnd || nextNonSpace(lineEnd) === close)) {
        let conditionEnd = close
        while (conditionEnd > condition + 1 && isSpace(text.charCodeAt(conditionEnd - 1))) conditionEnd--
        return { index: start, end: close + 2, condition: text.slice(condition, conditionEnd) }
      }
    }
    // Only a `%}` right after the run lets `\s+` give some back: the condition is then the run's last blank that is
    // no line break, with at least one blank left before it.
    if (text.startsWith('%}', condition)) {
      for (let blank = condition - 1; blank > afterIf; blank--) {
        if (!isLineTerminator(text.charCodeAt(blank)))
          return { index: start, end: condition + 2, condition: text[blank] }
      }
    }
    return undefined
  }
}

/** The first opening tag at or after `from`. */
export function firstOpeningTag(text: string, from = 0): OpeningTag | undefined {
  for (const tag of openingTags(text, from)) return tag
  return undefined
}
