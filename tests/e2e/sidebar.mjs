// The sidebar's rows as a user reaches them: by their text, their context menu and their rename field.

// The XPath of the row of `column` ("groups" or "templates") whose text holds `text`.
export const rowSelector = (column, text) =>
  `//*[@data-column="${column}"]//*[@role="listbox"]//button[contains(normalize-space(.), "${text}")]`

// The XPath of the row of either column whose text starts with `text`.
export const rowStartingWith = (text) => `//button[@aria-selected][starts-with(normalize-space(.), "${text}")]`

// The row of `column` whose text holds `text`.
export const row = (browser, column, text) => browser.$(rowSelector(column, text))

// Opens the context menu of the row `element` by the event a right click sends (WebDriver's right button does not
// reach it here); `focus` first focuses the row, as a right press does.
export async function openRowMenu(browser, element, { focus = false } = {}) {
  await browser.execute(
    (element, focus) => {
      if (focus) element.focus()
      const box = element.getBoundingClientRect()
      element.dispatchEvent(
        new MouseEvent('contextmenu', { bubbles: true, cancelable: true, button: 2, clientX: box.x + 20, clientY: box.y + 5 }),
      )
    },
    element,
    focus,
  )
}

// Chooses `choice` in the context menu of a row.
export async function menuChoice(browser, column, rowText, choice) {
  await openRowMenu(browser, await row(browser, column, rowText))
  await (await browser.$(`//*[@role="menu"]//button[normalize-space(.)="${choice}"]`)).click()
}

// Opens a row's rename field and waits for it to take the focus: keys sent before then are lost.
export async function startRename(browser, column, rowText) {
  await menuChoice(browser, column, rowText, 'Rename')
  await browser.waitUntil(() =>
    browser.execute((column) => document.activeElement?.matches(`[data-column="${column}"] input`) ?? false, column),
  )
}

// The texts of a column's rows.
export const rows = (browser, column) =>
  browser.execute(
    (column) =>
      [...(document.querySelector(`[data-column="${column}"] [role="listbox"]`)?.querySelectorAll('button') ?? [])].map(
        (button) => button.textContent.trim(),
      ),
    column,
  )

export async function waitForRows(browser, column, expected) {
  await browser.waitUntil(async () => JSON.stringify(await rows(browser, column)) === JSON.stringify(expected), {
    timeoutMsg: `${column} never listed ${JSON.stringify(expected)}; last ${JSON.stringify(await rows(browser, column))}`,
  })
}
