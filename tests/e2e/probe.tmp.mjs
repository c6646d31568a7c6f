import { startApp, startXvfb } from './harness.mjs'
process.env.UBSAN_OPTIONS = 'print_stacktrace=1'
const x = await startXvfb(); const s = await startApp(x.display)
await s.browser.closeWindow().catch((e) => console.log('close:', e.message))
await new Promise((r) => setTimeout(r, 3000))
await s.stop(); x.stop()
