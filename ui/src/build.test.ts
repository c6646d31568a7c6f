// @vitest-environment node
import { mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join, resolve } from 'node:path'
import { afterAll, beforeAll, describe, expect, it } from 'vitest'
import { build } from 'vite'

// The shell embeds the built files under these names, so a build that names them otherwise breaks the app.
const root = resolve(__dirname, '..')
const outDir = mkdtempSync(join(tmpdir(), 'quillforge-page-'))

beforeAll(async () => {
  await build({ root, logLevel: 'silent', build: { outDir, emptyOutDir: true } })
}, 60_000)

afterAll(() => rmSync(outDir, { recursive: true, force: true }))

describe('the page build', () => {
  it('emits the document, one script, the markdown worker and one style sheet under their fixed names', () => {
    expect(readdirSync(outDir, { recursive: true }).sort()).toEqual([
      'assets',
      'assets/index-BYCo_Qjt.css',
      'assets/index-CZMgiApN.js',
      'assets/markdown-worker.js',
      'index.html',
    ])
  })

  it('refers to them relatively, with the cross-origin attribute', () => {
    const html = readFileSync(join(outDir, 'index.html'), 'utf8')
    expect(html).toContain('<script type="module" crossorigin src="./assets/index-CZMgiApN.js"></script>')
    expect(html).toContain('<link rel="stylesheet" crossorigin href="./assets/index-BYCo_Qjt.css">')
  })

  it('bundles the script and the worker each as one module without imports of its own', () => {
    for (const file of ['assets/index-CZMgiApN.js', 'assets/markdown-worker.js']) {
      const script = readFileSync(join(outDir, file), 'utf8')
      expect(script).not.toMatch(/\bimport\s*\(|^import\s/m)
    }
    // The page starts the worker by its fixed name, from beside its own script.
    expect(readFileSync(join(outDir, 'assets/index-CZMgiApN.js'), 'utf8')).toContain('markdown-worker.js')
  })
})
