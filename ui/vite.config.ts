import { availableParallelism } from 'node:os'
import { fileURLToPath, URL } from 'node:url'
import { defineConfig } from 'vitest/config'
import vue from '@vitejs/plugin-vue'
import tailwindcss from '@tailwindcss/vite'

// The shell embeds exactly these files and the document names them, so the names stay fixed from build to build.
export const SCRIPT_FILE = 'assets/index-CZMgiApN.js'
export const STYLE_FILE = 'assets/index-BYCo_Qjt.css'
export const WORKER_FILE = 'assets/markdown-worker.js'

export default defineConfig({
  plugins: [vue(), tailwindcss()],
  resolve: { alias: { '@': fileURLToPath(new URL('./src', import.meta.url)) } },
  // Relative addresses: the document loads them from wherever the shell serves it.
  base: './',
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    // One bundle, nothing to preload.
    modulePreload: false,
    rolldownOptions: {
      output: {
        codeSplitting: false,
        entryFileNames: SCRIPT_FILE,
        assetFileNames: (asset) =>
          asset.names.some((name) => name.endsWith('.css')) ? STYLE_FILE : 'assets/[name]-[hash][extname]',
      },
    },
  },
  // The markdown worker is one module of its own, under a fixed name too.
  worker: { format: 'es', rolldownOptions: { output: { codeSplitting: false, entryFileNames: WORKER_FILE } } },
  // A cold, loaded machine is slow to start the page's tests; their limit matches the end-to-end one. jsdom, because
  // the sanitiser works there: under happy-dom it keeps styles and script links, and its tests would pass regardless.
  // Workers are threads of node's here, running the worker as it is built for the page.
  test: {
    environment: 'jsdom',
    include: ['src/**/*.test.ts'],
    testTimeout: 30000,
    hookTimeout: 30000,
    globalSetup: ['src/testing/buildWorkers.ts'],
    setupFiles: ['src/testing/workerThreads.ts'],
    // The whole test run says how many workers it has room for, never more than the cores this process may use.
    maxWorkers: process.env.QF_PAGE_TEST_WORKERS
      ? Math.min(Number(process.env.QF_PAGE_TEST_WORKERS), availableParallelism())
      : undefined,
  },
})
