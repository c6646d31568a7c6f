import { onBeforeUnmount, onMounted, ref, watch } from 'vue'

export type Theme = 'system' | 'light' | 'dark'

export const THEME_STORAGE_KEY = 'theme'
const DARK_SCHEME_QUERY = '(prefers-color-scheme: dark)'

/** A stored theme text as a theme; anything unknown counts as system. */
export function readTheme(text: string | null): Theme {
  return text === 'light' || text === 'dark' ? text : 'system'
}

/** The theme after `theme` in the cycle system, light, dark. */
export function nextTheme(theme: Theme): Theme {
  if (theme === 'light') return 'dark'
  if (theme === 'dark') return 'system'
  return 'light'
}

function systemPrefersDark(): boolean {
  return window.matchMedia?.(DARK_SCHEME_QUERY).matches ?? false
}

/** Puts exactly one of the classes "light" and "dark" on the root element. */
export function applyTheme(theme: Theme): void {
  const resolved = theme === 'system' ? (systemPrefersDark() ? 'dark' : 'light') : theme
  const root = document.documentElement.classList
  root.remove('light', 'dark')
  root.add(resolved)
}

/**
 * The chosen theme, read from storage once mounted; every change is applied and stored. While it is "system" the
 * page follows the system's colour scheme as it changes.
 */
export function useTheme() {
  const theme = ref<Theme>('system')
  let scheme: MediaQueryList | undefined

  const followSystem = () => {
    if (theme.value === 'system') applyTheme('system')
  }

  onMounted(() => {
    theme.value = readTheme(localStorage.getItem(THEME_STORAGE_KEY))
    applyTheme(theme.value)
    scheme = window.matchMedia?.(DARK_SCHEME_QUERY)
    scheme?.addEventListener('change', followSystem)
  })
  onBeforeUnmount(() => scheme?.removeEventListener('change', followSystem))

  watch(theme, (value) => {
    applyTheme(value)
    localStorage.setItem(THEME_STORAGE_KEY, value)
  })

  return {
    theme,
    cycleTheme: () => {
      theme.value = nextTheme(theme.value)
    },
  }
}
