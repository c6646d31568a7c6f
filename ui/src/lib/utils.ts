import { type ClassValue, clsx } from 'clsx'
import { twMerge } from 'tailwind-merge'

/** Joins class values and lets a later utility override an earlier one of the same kind. */
export function cn(...inputs: ClassValue[]): string {
  return twMerge(clsx(inputs))
}

/**
 * A deep copy in JSON form (members without a JSON value dropped, as JSON text drops them): reactive proxies become
 * plain data that later edits cannot reach. Maps stay maps in their order, and every member name stays an own
 * member ("__proto__" included), so the copy of a map of inputs or values keeps all of its names.
 */
export function jsonCopy<T>(value: T): T {
  return copy(value) as T
}

function copy(value: unknown): unknown {
  if (value === null || typeof value !== 'object') return value
  if (Array.isArray(value)) return value.map((item) => (item === undefined ? null : copy(item)))
  if (value instanceof Map) {
    const entries = new Map<unknown, unknown>()
    for (const [name, item] of value) if (item !== undefined) entries.set(name, copy(item))
    return entries
  }
  const target: Record<string, unknown> = {}
  for (const [name, item] of Object.entries(value)) {
    if (item !== undefined) Object.defineProperty(target, name, { value: copy(item), writable: true, enumerable: true, configurable: true })
  }
  return target
}
