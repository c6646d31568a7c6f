// Built on its own and run inside the app's window by bench/sanitizer_bench.mjs: the preview's sanitiser alone, on
// HTML the bench hands it, timed in the window's own engine.
import { sanitizeHtml } from '@/composables/previewHtml'

declare global {
  interface Window {
    qfSanitizerCost?: (html: string, times: number) => number
  }
}

// The median milliseconds of sanitising `html`.
window.qfSanitizerCost = (html, times) => {
  const spent: number[] = []
  for (let time = 0; time < times; time++) {
    const started = performance.now()
    sanitizeHtml(html)
    spent.push(performance.now() - started)
  }
  return spent.sort((a, b) => a - b)[Math.floor(times / 2)]
}
