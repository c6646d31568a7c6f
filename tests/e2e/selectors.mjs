// XPaths of the controls a user finds by their text.

export const button = (text) => `//button[normalize-space()="${text}"]`

export const dialogButton = (text) => `//*[@role="dialog"]${button(text)}`
