import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest'
import { defineComponent, h } from 'vue'
import { flushPromises, mount, type VueWrapper } from '@vue/test-utils'
import type { ElectronAPI, ICloudStatus } from '@/bridge'

// The dialog is a stand-in here: only whether the bar opens it matters.
vi.mock('@/components/settings/SettingsDialog.vue', () => ({
  default: defineComponent({
    props: { open: Boolean },
    setup: (props) => () => h('div', { 'data-settings-open': String(props.open) }),
  }),
}))

const checkICloudStatus = vi.fn<() => Promise<ICloudStatus>>()
const forceICloudSync = vi.fn<() => Promise<number>>()
let wrapper: VueWrapper | undefined

// The system colour scheme, switchable while the page runs.
function fakeSystemScheme(dark: boolean) {
  const listeners = new Set<() => void>()
  const media = {
    get matches() {
      return dark
    },
    addEventListener: (_: string, listener: () => void) => listeners.add(listener),
    removeEventListener: (_: string, listener: () => void) => listeners.delete(listener),
  }
  window.matchMedia = vi.fn(() => media) as unknown as typeof window.matchMedia
  return (value: boolean) => {
    dark = value
    listeners.forEach((listener) => listener())
  }
}

// The iCloud status is page-wide state, so every test loads the bar afresh.
async function mountBar(platform = 'linux') {
  window.electronAPI = { platform, promptLibrary: { checkICloudStatus, forceICloudSync } } as unknown as ElectronAPI
  vi.resetModules()
  const TitleBar = (await import('./TitleBar.vue')).default
  wrapper = mount(TitleBar, { attachTo: document.body })
  await flushPromises()
  return wrapper
}

const rootClasses = () => [...document.documentElement.classList].sort()
const themeButton = (bar: VueWrapper) => bar.get('[title^="Theme: "]')

// The first load compiles the bar and its icons, which may take longer than one test is given.
beforeAll(() => import('./TitleBar.vue'), 60000)

// Each fresh load starts the page-long iCloud poll; a real one would outlive this file and fire without a window.
beforeAll(() => vi.useFakeTimers({ toFake: ['setInterval'] }))
afterAll(() => vi.useRealTimers())

beforeEach(() => {
  // Each load of the bar starts its own status poll; fake intervals end with the test instead of outliving the page.
  vi.useFakeTimers({ toFake: ['setInterval'] })
  localStorage.clear()
  document.documentElement.className = 'dark'
  checkICloudStatus.mockReset().mockResolvedValue({ inIcloud: false, syncing: false, pendingItems: 0 })
  forceICloudSync.mockReset().mockResolvedValue(0)
  fakeSystemScheme(false)
})

afterEach(() => {
  vi.useRealTimers()
  wrapper?.unmount()
  wrapper = undefined
  delete window.electronAPI
})

describe('TitleBar', () => {
  it.each([
    ['darwin', true],
    ['linux', false],
    ['win32', false],
  ])('on %s shows the spacer for the window buttons: %s', async (platform, spacer) => {
    const bar = await mountBar(platform)
    expect(bar.find('[data-traffic-light-spacer]').exists()).toBe(spacer)
    expect(bar.get('h1').text()).toBe('Quillforge')
  })

  it('lets the bar, its left area, the spacer, the centre and the title move the window, but not the controls', async () => {
    const bar = await mountBar('darwin')
    const header = bar.get('header')
    expect(header.classes()).toContain('title-bar')
    const [left, centre, right] = header.element.children
    const spacer = bar.get('[data-traffic-light-spacer]')
    for (const element of [header.element, left, spacer.element, centre, bar.get('h1').element]) {
      expect(element.hasAttribute('data-drag-region')).toBe(true)
    }
    expect(right.classList).toContain('no-drag')
    expect(right.querySelector('[data-drag-region]')).toBeNull()
  })

  it('cycles the theme system, light, dark and stores each choice; a new page starts with the stored one', async () => {
    const bar = await mountBar()
    expect(themeButton(bar).text()).toBe('System')
    expect(rootClasses()).toEqual(['light'])
    expect(localStorage.getItem('theme')).toBeNull()

    const seen = []
    for (let click = 0; click < 3; click += 1) {
      await themeButton(bar).trigger('click')
      seen.push([themeButton(bar).text(), themeButton(bar).attributes('title'), localStorage.getItem('theme'), rootClasses()])
    }
    expect(seen).toEqual([
      ['Light', 'Theme: Light', 'light', ['light']],
      ['Dark', 'Theme: Dark', 'dark', ['dark']],
      ['System', 'Theme: System', 'system', ['light']],
    ])

    bar.unmount()
    localStorage.setItem('theme', 'dark')
    document.documentElement.className = 'dark'
    const reloaded = await mountBar()
    expect(themeButton(reloaded).text()).toBe('Dark')
    expect(rootClasses()).toEqual(['dark'])
  })

  it('follows the system scheme live only while the theme is system', async () => {
    const switchSystem = fakeSystemScheme(true)
    const bar = await mountBar()
    expect(rootClasses()).toEqual(['dark'])
    switchSystem(false)
    expect(rootClasses()).toEqual(['light'])

    await themeButton(bar).trigger('click')
    await themeButton(bar).trigger('click')
    switchSystem(true)
    switchSystem(false)
    expect(rootClasses()).toEqual(['dark'])
  })

  it('takes a stored theme it does not know for system, follows the system with it and leaves the stored text', async () => {
    localStorage.setItem('theme', 'sepia')
    const switchSystem = fakeSystemScheme(false)
    const bar = await mountBar()
    expect(themeButton(bar).text()).toBe('System')
    switchSystem(true)
    expect(rootClasses()).toEqual(['dark'])
    expect(localStorage.getItem('theme')).toBe('sepia')
  })

  it.each([
    ['Control', { ctrlKey: true }, true],
    ['Command', { metaKey: true }, true],
    ['no modifier', {}, false],
    ['Control with another key', { ctrlKey: true, key: '.' }, false],
  ])('opens the settings on "," with %s: %s', async (_, init, opens) => {
    const bar = await mountBar()
    const event = new KeyboardEvent('keydown', { key: ',', cancelable: true, ...init })
    window.dispatchEvent(event)
    await flushPromises()
    expect([event.defaultPrevented, bar.get('[data-settings-open]').attributes('data-settings-open')]).toEqual([
      opens,
      String(opens),
    ])
  })

  it('opens the settings from the gear button', async () => {
    const bar = await mountBar()
    await bar.get('[title="Settings"]').trigger('click')
    expect(bar.get('[data-settings-open]').attributes('data-settings-open')).toBe('true')
  })
})

describe('the iCloud indicator', () => {
  it.each([
    [{ inIcloud: false, syncing: false, pendingItems: 0 }, null, null],
    [{ inIcloud: true, syncing: false, pendingItems: 0 }, 'Synced', 'All iCloud content downloaded'],
    [
      { inIcloud: true, syncing: true, pendingItems: 3 },
      '3 pending',
      '3 item(s) not downloaded from iCloud \u2014 click to force download',
    ],
  ])('for %o shows %s', async (status, text, tooltip) => {
    checkICloudStatus.mockResolvedValue(status)
    const bar = await mountBar()
    const indicator = bar.find('[data-icloud]')
    expect(indicator.exists() ? [indicator.text(), indicator.attributes('title')] : [null, null]).toEqual([text, tooltip])
  })

  it('shows "Syncing…" on a disabled button while it forces the download, then the next state', async () => {
    checkICloudStatus.mockResolvedValue({ inIcloud: true, syncing: true, pendingItems: 2 })
    let finish!: (count: number) => void
    forceICloudSync.mockReturnValueOnce(new Promise((resolve) => (finish = resolve)))
    const bar = await mountBar()

    await bar.get('[data-icloud="syncing"]').trigger('click')
    const button = bar.get('[data-icloud="syncing"]')
    expect(button.text()).toBe('Syncing\u2026')
    expect(button.attributes('disabled')).toBeDefined()

    checkICloudStatus.mockResolvedValue({ inIcloud: true, syncing: false, pendingItems: 0 })
    finish(2)
    await flushPromises()
    expect(bar.get('[data-icloud]').text()).toBe('Synced')
  })
})
