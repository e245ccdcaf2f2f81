// Edits a page holds back while the user types on: a field's text is written into the book once
// its typing pauses, not at every key. Whatever reads the book to keep it (every save: the
// autosave, the Save command, the leave guard, closing or opening a notebook, the Record of Work)
// first has the held edits written (`writeHeldEdits`), so nothing typed is left out of what it
// reads. A key held back is a change of the book when it is typed: whoever times saves from the
// last change hears of it then (`onHeldTyping`), and the held edit written later is that same
// change (`writingHeldEdit`), not a later one.

/** How long typing pauses before a field's or a note's held edit is written into the book. */
export const TYPING_PAUSE_MS = 300;

const held = new Set<() => void>();
const typingListeners = new Set<() => void>();
let writing = 0;

/** Tells `listener` of every change held back, as it is typed; the returned function stops it. */
export function onHeldTyping(listener: () => void): () => void {
  typingListeners.add(listener);
  return () => typingListeners.delete(listener);
}

/** True while an edit held back is being written into the book: a change typed earlier. */
export function writingHeldEdit(): boolean {
  return writing > 0;
}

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

/** A report of a change that waits for typing to pause: see `heldReport`. */
export interface HeldReport {
  /** (Re)starts the wait with the latest report, `tell`, made once nothing is typed for `after` ms. */
  hold(tell: () => void, after: number): void;
  /** Makes the report held now, if any. */
  write(): void;
  /** Whether a report is held. */
  readonly holding: boolean;
}

/**
 * A change held back until typing pauses. While one is held, the book's held edits include it:
 * the report hands the edit to the book controller as it is made, so the book read next has it.
 */
export function heldReport(): HeldReport {
  let pending: (() => void) | null = null;
  let timer: ReturnType<typeof setTimeout> | undefined;
  let release = () => {};
  const write = () => {
    clearTimeout(timer);
    release();
    const tell = pending;
    pending = null;
    if (tell === null) return;
    writing += 1;
    try {
      tell();
    } finally {
      writing -= 1;
    }
  };
  return {
    hold(tell, after) {
      clearTimeout(timer);
      if (pending === null) release = holdEdit(write);
      pending = tell;
      timer = setTimeout(write, after);
      for (const listener of typingListeners) listener();
    },
    write,
    get holding() {
      return pending !== null;
    },
  };
}
