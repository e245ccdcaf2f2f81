// A book document is never changed in place: an edit makes new objects for what it changes and
// keeps the rest as they are. The controller makes every document it takes immutable all through,
// in every build, so an edit that writes into one throws at once; and a save reuses the text of a
// part written before only when the part is a value made immutable here, so a part changed in
// place could never be saved with its old text.

/** The objects made immutable all through by `freezeDeep`. */
const frozen = new WeakSet<object>();

/** Freezes `value` and everything it holds, skipping what is frozen through already; returns it. */
export function freezeDeep<T>(value: T): T {
  const pending: unknown[] = [value];
  while (pending.length > 0) {
    const next = pending.pop();
    if (typeof next !== "object" || next === null || frozen.has(next)) continue;
    Object.freeze(next);
    frozen.add(next);
    for (const member of Object.values(next)) pending.push(member);
  }
  return value;
}

/** True for a value that cannot change: a primitive, or an object `freezeDeep` froze through. */
export function isFrozenDeep(value: unknown): boolean {
  return typeof value !== "object" || value === null || frozen.has(value);
}
