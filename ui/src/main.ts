import App from './App.vue'
import { startApp } from './startApp'

void startApp(App, '#app')
