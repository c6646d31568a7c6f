/** The sidebar's two columns: the bounds a drag keeps to while the window has room for them. */
export const GROUP_COLUMN = { min: 180, max: 400 }
export const TEMPLATE_COLUMN = { min: 200, max: 500 }

/** The narrowest window the app allows. */
export const SMALLEST_WINDOW = 800

/**
 * What the content beside the sidebar needs: the room it has in the smallest window beside both columns at their
 * narrowest, where its text area and the input panel are at their narrowest usable widths. The columns keep their
 * bounds while the window leaves the content that much, and give way to it only as far as it needs.
 */
export const CONTENT_MIN_WIDTH = SMALLEST_WINDOW - GROUP_COLUMN.min - TEMPLATE_COLUMN.min

const clamp = (value: number, min: number, max: number) => Math.min(max, Math.max(min, value))

/** The widest the group column may be in a window this wide, leaving the template column its minimum. */
export function groupColumnMax(windowWidth: number, templateShown: boolean) {
  const room = windowWidth - CONTENT_MIN_WIDTH - (templateShown ? TEMPLATE_COLUMN.min : 0)
  return clamp(room, GROUP_COLUMN.min, GROUP_COLUMN.max)
}

/** The widest the template column may be beside a group column of `groupWidth`. */
export function templateColumnMax(windowWidth: number, groupWidth: number) {
  return clamp(windowWidth - CONTENT_MIN_WIDTH - groupWidth, TEMPLATE_COLUMN.min, TEMPLATE_COLUMN.max)
}
