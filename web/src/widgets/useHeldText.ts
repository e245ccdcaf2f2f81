// A plain field's text held back from the book while the user types on: a key draws the field
// alone (and, through `liveText`, the one display that shows the field as it is typed), and the
// text reaches the book once typing pauses, when the field loses the focus or goes, and before
// the book is next read to be kept (`HeldEdits.writeAll`: every save, close, open and leave).
// Both are held in the session of the notebook the field is drawn for.
import { useLayoutEffect, useState } from "react";
import { useLatest } from "./useLatest";
import { TYPING_PAUSE_MS } from "../book/heldEdits";
import { useNotebookSession } from "../book/sessionContext";

export interface HeldText {
  /** The text to show: what was typed, or the book's while nothing typed is held. */
  text: string;
  /** A change typed: shown at once, written into the book once typing pauses. */
  change(text: string): void;
  /** Writes what is held into the book now. */
  write(): void;
}

/**
 * The field's text over `value`, the book's: a change typed is shown at once and handed to
 * `onChange` once typing pauses (or sooner, see above). With `liveKey`, what is typed and not
 * yet in the book is published under that key. A change of the book's text shows unless
 * something typed is held, which goes on showing (and is written over it).
 */
export function useHeldText(value: string, onChange: (text: string) => void, liveKey?: string): HeldText {
  const { held, live } = useNotebookSession();
  const [report] = useState(() => held.report());
  const [text, setText] = useState(value);
  const [book, setBook] = useState(value);
  if (value !== book) {
    setBook(value);
    if (!report.holding) setText(value);
  }
  const latest = useLatest({ onChange, liveKey });

  // Drawn with the book's text again while nothing is held: the displays read the book again.
  useLayoutEffect(() => {
    if (liveKey !== undefined && !report.holding) live.set(liveKey, undefined);
  }, [value, liveKey, report, live]);
  // Before the field goes (its drawing is committed, the page not yet painted), what it holds
  // reaches the book.
  useLayoutEffect(
    () => () => {
      report.write();
      const key = latest.current.liveKey;
      if (key !== undefined) live.set(key, undefined);
    },
    [report, latest, live],
  );

  const [change] = useState(() => (next: string) => {
    setText(next);
    const key = latest.current.liveKey;
    if (key !== undefined) live.set(key, next);
    report.hold(() => latest.current.onChange(next), TYPING_PAUSE_MS);
  });
  return { text, change, write: report.write };
}
