// -1 when a is older than b, 1 when newer, 0 when equal in major, minor and patch. A pre-release suffix is ignored
// and a part that is not a number counts 0, so 1.2 equals 1.2.0 and 0.3.2-beta equals 0.3.2.
export function compareVersions(a: string, b: string): -1 | 0 | 1 {
  const partsOf = (version: string) =>
    version
      .split('-')[0]
      .split('.')
      .map((part) => parseInt(part, 10) || 0)
  const left = partsOf(a)
  const right = partsOf(b)
  for (let i = 0; i < 3; i++) {
    const x = left[i] ?? 0
    const y = right[i] ?? 0
    if (x !== y) return x < y ? -1 : 1
  }
  return 0
}
