// alert shows a native message window without waiting for it; confirm asks a command that the access rules refuse,
// so it never shows anything and its promise rejects.
(() => {
  'use strict'
  const shell = window.__shell
  window.alert = (message) => {
    shell.invoke('plugin:dialog|message', { message: String(message ?? '') }).catch(() => {})
  }
  window.confirm = (message) => shell.invoke('plugin:dialog|confirm', { message: String(message ?? '') })
})()
