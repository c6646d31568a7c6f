import App from './App.vue'
import { startApp } from './startApp'
import './styles/main.css'

void startApp(App, '#app')
