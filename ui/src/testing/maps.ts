/** The record's members as a map, in the record's own order (so only names that an object keeps in order). */
export const mapOf = <T>(record: Record<string, T>): Map<string, T> => new Map(Object.entries(record))
