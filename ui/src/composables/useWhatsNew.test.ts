import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import type { ElectronAPI } from '@/bridge'

const KEY = 'quillforge:lastSeenVersion'

// The state is module-wide; every case starts from a fresh module.
async function freshWhatsNew() {
  vi.resetModules()
  return (await import('./useWhatsNew')).useWhatsNew()
}

function runAs(version: string | undefined) {
  window.electronAPI = (version === undefined ? {} : { getVersion: () => version }) as unknown as ElectronAPI
}

beforeEach(() => localStorage.clear())
afterEach(() => {
  delete window.electronAPI
})

describe('maybeShow', () => {
  it.each([
    // stored, current, versions of the entries shown, stored afterwards
    [null, '0.3.2', [], '0.3.2'],
    ['0.2.9', '0.3.2', ['0.3.2', '0.3.1', '0.3.0'], '0.3.2'],
    ['0.3.1', '0.3.2', ['0.3.2'], '0.3.2'],
    ['0.3.0', '0.3.1', ['0.3.1'], '0.3.1'],
    ['0.3.2', '0.3.2', [], '0.3.2'],
    ['0.3.2', '0.3.2-beta', [], '0.3.2'],
    ['0.4.0', '0.3.2', [], '0.4.0'],
    // Newer than every built-in entry: nothing to show, yet the version is on record.
    ['0.3.2', '0.3.3', [], '0.3.3'],
  ])('stored %j, running %j: shows %j and stores %j', async (stored, current, shown, after) => {
    if (stored !== null) localStorage.setItem(KEY, stored)
    runAs(current)
    const whatsNew = await freshWhatsNew()
    whatsNew.maybeShow()
    expect(whatsNew.open.value).toBe(shown.length > 0)
    expect(whatsNew.entries.value.map((entry) => entry.version)).toEqual(shown)
    expect(whatsNew.currentVersion.value).toBe(current)
    expect(localStorage.getItem(KEY)).toBe(after)
  })

  it('shows every section of the shown entries in order, and close ends it', async () => {
    localStorage.setItem(KEY, '0.2.9')
    runAs('0.3.2')
    const whatsNew = await freshWhatsNew()
    whatsNew.maybeShow()
    const sections = whatsNew.entries.value.flatMap((entry) => entry.sections.map((section) => section.title))
    expect(sections).toEqual(['Fixed', 'Improved', "What's New", 'Improved'])
    whatsNew.close()
    expect(whatsNew.open.value).toBe(false)
  })

  it.each([
    ['no bridge', () => delete window.electronAPI],
    ['no getVersion', () => runAs(undefined)],
    ['an empty version', () => runAs('')],
  ])('skips without storing anything when there is %s', async (_, setUp) => {
    localStorage.setItem(KEY, '0.2.9')
    setUp()
    const whatsNew = await freshWhatsNew()
    whatsNew.maybeShow()
    expect(whatsNew.open.value).toBe(false)
    expect(whatsNew.currentVersion.value).toBe('')
    expect(localStorage.getItem(KEY)).toBe('0.2.9')
  })
})

describe('WHATS_NEW_ENTRIES', () => {
  it('carries the typographic dash and quotes of the release notes', async () => {
    const { WHATS_NEW_ENTRIES } = await import('@/components/updates/whatsNewEntries')
    expect(WHATS_NEW_ENTRIES[0].sections[0].items[0]).toBe(
      'Automatic updates now install correctly \u2014 \u201cInstall & Relaunch\u201d downloads the new version and restarts into it.',
    )
    expect(WHATS_NEW_ENTRIES.map((entry) => [entry.version, entry.date, entry.headline])).toEqual([
      ['0.3.2', '2026-07-18', 'Update fix'],
      ['0.3.1', '2026-07-18', 'Update reliability'],
      ['0.3.0', '2026-07-18', 'Automatic updates'],
    ])
  })
})
