import { createApp, type App, type Component } from 'vue'
import { installNativeBridge, showMainWindow } from '@/bridge'

/**
 * Starts the page: the bridge is in place before the first component's set-up runs, and the window is shown only
 * once there is something to show.
 */
export async function startApp(root: Component, container: string | Element): Promise<App> {
  const app = createApp(root)
  // Nothing is shown to the user; the page keeps running.
  app.config.errorHandler = (error, _instance, info) => {
    console.error('Vue Error:', error, info)
  }
  await installNativeBridge()
  app.mount(container)
  await showMainWindow()
  return app
}
