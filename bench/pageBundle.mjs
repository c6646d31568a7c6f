// Builds a bench entry of ui/bench/ into one script for the app's window. The page's content policy refuses eval and
// new Function, so the script is sent whole as a WebDriver script, which the policy does not cover.
import { join } from 'node:path'
import { pathToFileURL } from 'node:url'

export async function pageBundle(ui, entry) {
  const { build } = await import(pathToFileURL(join(ui, 'node_modules/vite/dist/node/index.js')).href)
  const [output] = await build({
    configFile: false,
    root: ui,
    logLevel: 'error',
    resolve: { alias: { '@': join(ui, 'src') } },
    // Library builds leave this to their user; the page has no process object.
    define: { 'process.env.NODE_ENV': JSON.stringify('production') },
    build: {
      write: false,
      lib: { entry: join(ui, 'bench', entry), formats: ['iife'], name: 'qfBenchBundle' },
    },
  })
  // A closing line comment would swallow the end of the function the driver wraps the script in.
  return `${output.output[0].code}\n`
}
