import { h, type FunctionalComponent } from 'vue'
import { highlightSegments } from './highlightSegments'

const markClass = '-mx-0.5 rounded-sm bg-yellow-200 px-0.5 text-inherit dark:bg-yellow-500/50'

// A plain function of its props: a keystroke that marks many rows mounts no stateful component for each.
const HighlightText: FunctionalComponent<{ text: string; query?: string | null }> = (props) =>
  h(
    'span',
    highlightSegments(props.text, props.query).map((segment) =>
      segment.isMatch ? h('mark', { class: markClass }, segment.text) : segment.text,
    ),
  )
HighlightText.props = ['text', 'query']

export default HighlightText
