import App from './App.vue'
import { exposeForAutomation } from './automation'
import { installFieldHistory } from './lib/fieldHistory'
import { startApp } from './startApp'
import './styles/main.css'

exposeForAutomation()
installFieldHistory(document)
void startApp(App, '#app')
