// Values that hold two placeholders of the next input each: 24 of them double the filled text 23 times, far past what
// the page can hold. As a template's defaults, or as a stored variation's values, the page once went silent for over
// a minute; the window test and make bench open both.
const ENTRIES = 24
const value = (i) => (i === ENTRIES - 1 ? 'x' : `{{v${i + 1}}}{{v${i + 1}}}`)
const names = Array.from({ length: ENTRIES }, (_, i) => `v${i}`)

export const DEFAULTS = `---
name: "Defaults"
inputs:
${names.map((name, i) => `  ${name}:\n    type: "string"\n    default: "${value(i)}"`).join('\n')}
---

Write {{ v0 }}`

const inputs = names.map((name) => `  ${name}:\n    type: "string"`).join('\n')
export const SAMPLES = `---
name: "Samples"
inputs:
${inputs}
---

Write {{ v0 }}`
export const DOUBLED = `---
name: "Doubled"
createdAt: "2025-01-01T00:00:00.000Z"
inputs:
${inputs}
sample:
${names.map((name, i) => `  ${name}: "${value(i)}"`).join('\n')}
---

Write {{ v0 }}`

// The engine's text for a prompt it stops filling.
export const TOO_LARGE_START = 'This prompt is too large to fill in'
