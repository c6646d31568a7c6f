export { hasModalLayer, type LayerOptions, useLayer } from './useLayer'
