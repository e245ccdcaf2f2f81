// Edits a page holds back while the user types on: a field's text is written into the book once
// its typing pauses, not at every key. Whatever reads the book to keep it (every save: the
// autosave, the Save command, the leave guard, closing or opening a notebook, the Record of Work)
// first has the held edits written (`writeAll`), so nothing typed is left out of what it reads. A
// key held back is a change of the book when it is typed: whoever times saves from the last
// change hears of it then (`onTyping`), and the held edit written later is that same change
// (`writingHeld`), not a later one. The edits are held for one notebook: when it is left, what it
// still holds is dropped (`end`), never written into the notebook that follows.

/** How long typing pauses before a field's or a note's held edit is written into the book. */
export const TYPING_PAUSE_MS = 300;

/** A report of a change that waits for typing to pause: see `HeldEdits.report`. */
export interface HeldReport {
  /** (Re)starts the wait with the latest report, `tell`, made once nothing is typed for `after` ms. */
  hold(tell: () => void, after: number): void;
  /** Makes the report held now, if any. */
  write(): void;
  /** Whether a report is held. */
  readonly holding: boolean;
}

/** What one notebook's pages hold back from its book. */
export class HeldEdits {
  /** Each edit held: the function that writes it, and the one that drops it unwritten. */
  private readonly held = new Map<() => void, () => void>();
  private readonly typingListeners = new Set<() => void>();
  private writing = 0;
  private ended = false;

  /** Tells `listener` of every change held back, as it is typed; the returned function stops it. */
  onTyping(listener: () => void): () => void {
    this.typingListeners.add(listener);
    return () => this.typingListeners.delete(listener);
  }

  /** True while an edit held back is being written into the book: a change typed earlier. */
  get writingHeld(): boolean {
    return this.writing > 0;
  }

  /**
   * Registers `write`, which puts an edit held back into the book at once, before the book is next
   * read to be kept; `drop` forgets it unwritten when the notebook is left first. The returned
   * function takes it off again (the edit written, or given to the book some other way). Once the
   * notebook is left, nothing is held.
   */
  hold(write: () => void, drop: () => void = () => {}): () => void {
    if (this.ended) return () => {};
    this.held.set(write, drop);
    return () => this.held.delete(write);
  }

  /** Writes every edit held back into the book now. */
  writeAll(): void {
    for (const write of [...this.held.keys()]) write();
  }

  /** The notebook is left: every edit still held is dropped unwritten, and no more are held. */
  end(): void {
    this.ended = true;
    const drops = [...this.held.values()];
    this.held.clear();
    this.typingListeners.clear();
    for (const drop of drops) drop();
  }

  /**
   * A change held back until typing pauses. While one is held, the book's held edits include it:
   * the report hands the edit to the book controller as it is made, so the book read next has it.
   */
  report(): HeldReport {
    let pending: (() => void) | null = null;
    let timer: ReturnType<typeof setTimeout> | undefined;
    let release = () => {};
    const drop = () => {
      clearTimeout(timer);
      pending = null;
    };
    const write = () => {
      clearTimeout(timer);
      release();
      const tell = pending;
      pending = null;
      if (tell === null) return;
      this.writing += 1;
      try {
        tell();
      } finally {
        this.writing -= 1;
      }
    };
    return {
      hold: (tell, after) => {
        if (this.ended) return;
        clearTimeout(timer);
        if (pending === null) release = this.hold(write, drop);
        pending = tell;
        timer = setTimeout(write, after);
        for (const listener of [...this.typingListeners]) listener();
      },
      write,
      get holding() {
        return pending !== null;
      },
    };
  }
}
