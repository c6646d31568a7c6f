// Built on its own and run inside the app's window by bench/editor_bench.mjs: the markdown libraries alone, as
// separate copies from the page's, so that the baseline runs none of the page's own code. The lexer's rules are used
// as the library ships them until the bench applies the page's changes to them.
import DOMPurify from 'dompurify'
import { marked } from 'marked'
import { speedUpLexer } from '@/composables/anchoredRules'

declare global {
  interface Window {
    __benchLibraries?: { marked: typeof marked; DOMPurify: typeof DOMPurify; speedUpLexer: () => void }
  }
}

window.__benchLibraries = { marked, DOMPurify, speedUpLexer }
