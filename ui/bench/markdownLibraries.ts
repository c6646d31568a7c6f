// Built on its own and run inside the app's window by bench/editor_bench.mjs: the markdown libraries alone, as
// separate copies from the page's, so that the baseline runs none of the page's own code.
import DOMPurify from 'dompurify'
import { marked } from 'marked'

declare global {
  interface Window {
    __benchLibraries?: { marked: typeof marked; DOMPurify: typeof DOMPurify }
  }
}

window.__benchLibraries = { marked, DOMPurify }
