// Edits a page holds back while the user types on: a long note is written into the book once its
// typing pauses, not at every key. Whatever reads the book to keep it (every save: the autosave,
// the Save command, the leave guard, closing or opening a notebook, the Record of Work) first has
// the held edits written (`writeHeldEdits`), so nothing typed is left out of what it reads.

const held = new Set<() => void>();

/**
 * Registers `write`, which puts an edit held back into the book at once, before the book is next
 * read to be kept. The returned function takes it off again (the edit written, or given to the
 * book some other way).
 */
export function holdEdit(write: () => void): () => void {
  held.add(write);
  return () => held.delete(write);
}

/** Writes every edit held back into the book now. */
export function writeHeldEdits(): void {
  for (const write of [...held]) write();
}
