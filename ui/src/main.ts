import App from './App.vue'
import { exposeForAutomation } from './automation'
import { startApp } from './startApp'
import './styles/main.css'

exposeForAutomation()
void startApp(App, '#app')
