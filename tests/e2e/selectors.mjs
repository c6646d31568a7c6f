// XPaths of the controls a user finds by their text, and of the kit's parts by their slot.

export const button = (text) => `//button[normalize-space()="${text}"]`

export const dialogButton = (text) => `//*[@role="dialog"]${button(text)}`

// The dialog whose title reads `title`: a dialog drawn over another one is told apart by it.
export const dialogTitled = (title) => `//*[@role="dialog"][.//*[@data-slot="dialog-title"][normalize-space()="${title}"]]`

// The open list of a select, drawn over the dialog that holds the select, and its options.
export const selectList = '//*[@data-slot="select-content"]'
export const selectOption = (text) => `${selectList}//*[@data-slot="select-item"][normalize-space()="${text}"]`
