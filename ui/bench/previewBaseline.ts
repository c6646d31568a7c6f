// Built on its own and run inside the app's window by bench/variation_preview_bench.mjs: the preview's own work
// (marked-up text, markdown, sanitising) without the view around it or the worker, on the same text and the same
// change.
import type { InputDefinition } from '@/bridge/records'
import { marked } from 'marked'
import { sanitizeHtml } from '@/composables/previewHtml'
import { useTemplateRenderer } from '@/engine'

declare global {
  interface Window {
    qfPreviewBaseline?: (text: string, inputs: Record<string, InputDefinition>, name: string, changes: number) => number
  }
}

// Mean milliseconds of one value change to sanitised HTML.
window.qfPreviewBaseline = (text, inputs, name, changes) => {
  const renderer = useTemplateRenderer()
  renderer.setTemplateContent(text)
  // A driver script's arguments arrive as plain objects.
  renderer.initializeValues(new Map(Object.entries(inputs)))
  let total = 0
  for (let change = 0; change < changes; change++) {
    const started = performance.now()
    renderer.updateValue(name, `typed ${change}`)
    if (sanitizeHtml(marked.parse(renderer.filledContentWithMarkers.value, { async: false, gfm: true, breaks: true })).length === 0) throw new Error('nothing rendered')
    total += performance.now() - started
  }
  return total / changes
}
