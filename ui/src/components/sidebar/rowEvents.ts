/** The events a sidebar row emits. */
export type RowEvents = { select: []; rename: [newName: string]; showInFinder: []; delete: [] }

type Emit = <E extends keyof RowEvents>(event: E, ...args: RowEvents[E]) => void

/** The row's listeners, handing each event on to the item that wraps the row. */
export function rowEvents(emit: Emit) {
  return {
    onSelect: () => emit('select'),
    onRename: (name: string) => emit('rename', name),
    onShowInFinder: () => emit('showInFinder'),
    onDelete: () => emit('delete'),
  }
}
