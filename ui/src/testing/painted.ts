import { flushPromises } from '@vue/test-utils'

/** Resolves once the next frame has been painted and what followed it has been rendered (see afterNextPaint). */
export async function painted() {
  await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve)))
  await flushPromises()
}
