// Tolerant reading of stored documents. A notebook file may come from another version or another
// program and hold null or a value of another type where a text, a list or a record is expected;
// these accessors give the page a usable value instead, without changing what is stored.

export type JsonRecord = Record<string, unknown>;

/** True for a plain JSON object (not null, not a list). */
export function isRecord(value: unknown): value is JsonRecord {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

/** The value when it is a text, else "". */
export function textOf(value: unknown): string {
  return typeof value === "string" ? value : "";
}

/** The value when it is a text, else null. */
export function textOrNull(value: unknown): string | null {
  return typeof value === "string" ? value : null;
}

/** The value when it is a list, else an empty list. */
export function listOf(value: unknown): unknown[] {
  return Array.isArray(value) ? value : [];
}

/** The value when it is a finite number, else the fallback. */
export function numberOf(value: unknown, fallback: number): number {
  return typeof value === "number" && Number.isFinite(value) ? value : fallback;
}

/**
 * A record with these entries, in this order. Every name becomes an own member, "__proto__"
 * included, so a stored document can never reach an object's prototype.
 */
export function recordFrom<T = JsonRecord>(entries: Iterable<readonly [string, unknown]>): T {
  return Object.fromEntries(entries) as T;
}
