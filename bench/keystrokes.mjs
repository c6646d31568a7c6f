// Real key presses through the driver, as the desktop delivers them to a user: the browser itself announces each
// edit (beforeinput), makes it and reports it (input), so everything the page does per keystroke runs as it does
// for a user.
import { readdirSync, readFileSync } from 'node:fs'

export const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)]

const ENTER = '\uE007'

// Page side: for each key pressed in the field, the time from the key's event to the end of the page's own work on
// the edit (its listeners, Vue's update, layout forced), and to the painting of the frame after it.
function timeKeysInPage(selector) {
  const field = document.querySelector(selector)
  window.__benchKeyTimes = []
  window.__benchTimedField = field
  if (window.__benchTiming) return
  window.__benchTiming = true
  let current = null
  addEventListener(
    'keydown',
    (event) => {
      if (event.target !== window.__benchTimedField) return
      const entry = (current = { started: performance.now(), work: 0, frame: 0 })
      // The frame's callbacks run before it is painted; the task after them runs once it has been.
      requestAnimationFrame(() =>
        setTimeout(() => {
          entry.frame = performance.now() - entry.started
          window.__benchKeyTimes.push(entry)
        }),
      )
    },
    true,
  )
  const workDone = (event) => {
    const field = window.__benchTimedField
    const entry = current
    if (event.target !== field || !entry) return
    // Vue's update is a microtask queued by the page's listeners, which have run by now.
    queueMicrotask(() => {
      // The text area's own text is laid out only when something asks for it: its scroll position does.
      void document.body.offsetHeight
      void field.scrollTop
      entry.work = performance.now() - entry.started
    })
  }
  // After every listener of the page; a bare text area's events never get that far, so for it, before them all.
  addEventListener('input', workDone)
  addEventListener('input', (event) => event.target.dataset.benchBare !== undefined && workDone(event), true)
}

/** Presses and releases each key in turn, as typing does (the driver's `keys` holds them all down together). */
export async function pressKeys(browser, keys) {
  const action = browser.action('key')
  for (const key of keys) action.down(key).up(key)
  await action.perform()
}

/**
 * Presses the keys in the focused field one at a time, each once the frame after the last has been painted, and
 * answers each key's times ({ work, frame } in ms).
 */
export async function typeKeys(browser, selector, keys) {
  await browser.execute(timeKeysInPage, selector)
  await browser.execute((selector) => document.querySelector(selector).focus(), selector)
  for (let index = 0; index < keys.length; index++) {
    await pressKeys(browser, [keys[index]])
    await browser.executeAsync((count, done) => {
      const check = () => (window.__benchKeyTimes.length >= count ? done() : setTimeout(check, 1))
      check()
    }, index + 1)
  }
  return browser.execute(() => window.__benchKeyTimes.map(({ work, frame }) => ({ work, frame })))
}

// The browser's own editing cost: a plain text area with the editor's classes, rectangle and text, laid over the
// editor's; its text transparent as the editor's, or shown. Its events stop at the window, so that none of the page's
// listeners (the undo history's included) hears them.
export function addFloorInPage(shown) {
  const real = document.querySelector('.template-textarea')
  const { top, left, width, height } = real.getBoundingClientRect()
  const wrapper = document.createElement('div')
  wrapper.className = real.className
  wrapper.dataset.benchFloor = ''
  Object.assign(wrapper.style, { position: 'fixed', top: `${top}px`, left: `${left}px`, width: `${width}px`, height: `${height}px`, zIndex: '9999' })
  const area = document.createElement('textarea')
  area.className = real.querySelector('textarea').className
  area.spellcheck = false
  area.dataset.benchBare = ''
  if (shown) area.classList.remove('text-transparent')
  area.style.backgroundColor = getComputedStyle(document.body).backgroundColor
  area.value = real.querySelector('textarea').value
  wrapper.append(area)
  document.body.append(wrapper)
  if (!window.__benchIsolating) {
    window.__benchIsolating = true
    for (const type of ['keydown', 'keypress', 'keyup', 'beforeinput', 'input'])
      addEventListener(type, (event) => event.target.dataset?.benchBare !== undefined && event.stopPropagation(), true)
  }
}

/** Keys that type words with a line break every few of them. */
export function wordsWithLineBreaks(count) {
  const keys = []
  const words = ['alpha', 'beta', 'gamma', 'delta', 'epsilon']
  for (let word = 0; keys.length < count; word++) {
    for (const letter of words[word % words.length]) keys.push(letter)
    keys.push(word % 5 === 4 ? ENTER : ' ')
  }
  return keys.slice(0, count)
}

/** The web process of the app that runs with `home` as its HOME (WebKit's own processes carry the app's home). */
export function webProcessOf(home) {
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue
    try {
      if (readFileSync(`/proc/${entry}/comm`, 'utf8').trim() !== 'WebKitWebProces') continue
      if (readFileSync(`/proc/${entry}/environ`, 'utf8').split('\0').includes(`HOME=${home}`)) return Number(entry)
    } catch {}
  }
  throw new Error('no web process found')
}

/** A process's proportional set size and resident set size, in MiB. */
export function memoryOf(pid) {
  const rollup = readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8')
  const field = (name) => Number(new RegExp(`^${name}:\\s+(\\d+)`, 'm').exec(rollup)[1]) / 1024
  return { pss: field('Pss'), rss: field('Rss') }
}
