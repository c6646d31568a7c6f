/**
 * The longest text the engine builds, in UTF-16 code units: the library's 16 MiB file limit, which the text of no
 * library file can pass. A value may hold the placeholders of later inputs, so each fill can double the text; work
 * that would pass this length stops and gives TOO_LARGE instead of a text the page could not hold.
 */
export const RESULT_LIMIT = 16 * 1024 * 1024

// Plain words: no placeholder, tag or marker, so every later step of the engine and the preview keeps it as it is.
export const TOO_LARGE =
  'This prompt is too large to fill in: it would pass 16 MiB, the most a library file holds. ' +
  'Values that hold placeholders of later inputs multiply it.'
