import { bench, describe } from 'vitest'
import type { InputDefinition, InputsMap } from '@/bridge/records'
import { useTemplateRenderer } from './useTemplateRenderer'

// A large template: about 100 KB, 50 inputs (10 of them flags for the 20 blocks).
const textNames = Array.from({ length: 40 }, (_, i) => `field_${i}`)
const flagNames = Array.from({ length: 10 }, (_, i) => `flag_${i}`)
const inputs: InputsMap = new Map<string, InputDefinition>([
  ...textNames.map((name): [string, InputDefinition] => [name, { type: 'string', default: `value of ${name}` }]),
  ...flagNames.map((name, i): [string, InputDefinition] => [name, { type: 'boolean', default: i % 2 === 0 }]),
])

const filler = 'The quick brown fox jumps over the lazy dog while the prompt keeps growing. '
function paragraph(i: number): string {
  return `${filler.repeat(3)}{{ ${textNames[i % 40]} }} and {{${textNames[(i * 7) % 40]}}}.\n\n`
}
const parts: string[] = []
let blocks = 0
for (let i = 0, size = 0; size < 100_000; i++) {
  const flag = flagNames[i % 10]
  const isBlock = i % 15 === 7 && blocks < 20
  if (isBlock) blocks++
  const part = isBlock
    ? `{% if ${flag} %}\n${paragraph(i)}{% else %}\n${paragraph(i + 1)}{% endif %}\n\n`
    : paragraph(i)
  parts.push(part)
  size += part.length
}
const template = parts.join('')

const renderer = useTemplateRenderer()
renderer.setTemplateContent(template)
renderer.initializeValues(inputs)
let keystroke = 0
// Long enough that a stray collection on the shared machine does not decide the figure.
const options = { time: 3000, warmupTime: 500 }

describe(`recompute after one value change (${template.length} chars, 50 inputs, ${blocks} blocks)`, () => {
  bench('baseline: one replaceAll per input', () => {
    let text = template
    for (const [name, value] of renderer.values.value) {
      text = text.replaceAll(`{{ ${name} }}`, String(value))
    }
    if (text.length === 0) throw new Error('unreachable')
  }, options)

  bench('filledContent', () => {
    renderer.updateValue('field_3', `typed ${keystroke++}`)
    if (renderer.filledContent.value.length === 0) throw new Error('unreachable')
  }, options)

  bench('filledContentWithMarkers', () => {
    renderer.updateValue('field_3', `typed ${keystroke++}`)
    if (renderer.filledContentWithMarkers.value.length === 0) throw new Error('unreachable')
  }, options)
})
