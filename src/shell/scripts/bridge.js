// The command and event bridge, injected into the top frame of our own pages before their scripts. The native side
// appends the call with the window's label. Answers arrive as one JSON envelope: {"ok": answer} or {"err": text}.
((windowLabel) => {
  'use strict'
  if (window.__shell) return
  // Held here so that a page script replacing window.webkit cannot intercept calls.
  const channel = window.webkit.messageHandlers.__shell
  const listeners = new Map()
  let nextHandlerId = 1

  const errorText = (error) => (typeof error === 'string' ? error : String(error?.message ?? error))

  // Resolves with the answer's own JSON text, cut from the envelope as the native side writes it.
  const OK = '{"ok":'
  const send = (body) =>
    channel.postMessage(body).then(
      (text) => {
        if (text.startsWith(OK)) return text.slice(OK.length, -1)
        throw JSON.parse(text).err
      },
      (error) => {
        throw errorText(error)
      },
    )

  const shell = {
    windowLabel,
    invoke(cmd, args) {
      let body
      try {
        body = JSON.stringify({ cmd, args: args ?? {} })
      } catch (error) {
        return Promise.reject(errorText(error))
      }
      return send(body).then((text) => JSON.parse(text))
    },
    // For callers that read and write the JSON text themselves (to keep the order of every member name): the
    // arguments come as the text of an object, the answer goes back as text.
    invokeText(cmd, argsText) {
      return send(`{"cmd":${JSON.stringify(String(cmd))},"args":${argsText}}`)
    },
    addListener(event, handler) {
      const id = nextHandlerId++
      listeners.set(id, { event, handler })
      return id
    },
    removeListener(id) {
      listeners.delete(id)
    },
    // Called by the native side for each event sent to this page; answers whether any listener got it.
    emit(event, payload) {
      let delivered = false
      for (const [id, listener] of [...listeners]) {
        if (listener.event !== event) continue
        delivered = true
        try {
          listener.handler({ event, id, payload })
        } catch (error) {
          console.error(error)
        }
      }
      return delivered
    },
  }
  Object.defineProperty(window, '__shell', { value: Object.freeze(shell) })
})
