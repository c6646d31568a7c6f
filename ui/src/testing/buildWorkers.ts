import { mkdtempSync, rmSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join, resolve } from 'node:path'
import type { TestProject } from 'vitest/node'
import { build } from 'vite'

// The page's workers, by their paths under the page's root, each built once for the whole run as the page's build
// makes it: one module, its imports in it.
const ROOT = resolve(__dirname, '../..')
const WORKERS = ['src/composables/markdown.worker.ts']

declare module 'vitest' {
  export interface ProvidedContext {
    builtWorkers: Record<string, string>
  }
}

export default async function setup(project: TestProject) {
  const outDir = mkdtempSync(join(tmpdir(), 'quillforge-workers-'))
  const built: Record<string, string> = {}
  for (const [index, entry] of WORKERS.entries()) {
    const fileName = `worker-${index}.mjs`
    await build({
      configFile: false,
      logLevel: 'silent',
      build: { outDir, emptyOutDir: false, minify: false, lib: { entry: join(ROOT, entry), formats: ['es'], fileName: () => fileName } },
    })
    built[entry] = join(outDir, fileName)
  }
  project.provide('builtWorkers', built)
  return () => rmSync(outDir, { recursive: true, force: true })
}
