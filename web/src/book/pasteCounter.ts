// Counts the characters pasted into the page's editable fields, for the writing history. One
// count for the whole page, kept by its owner (the book controller), which reports it with each
// save, subtracts what was saved and starts it again for each notebook file.
import { codePointLength, collapseSpace } from "./text";

const EDITABLE = 'input, textarea, [contenteditable="true"]';
const IGNORED = "[data-paste-ignore]";

function elementOf(target: EventTarget | null): Element | null {
  if (typeof Element !== "undefined" && target instanceof Element) return target;
  if (typeof Node !== "undefined" && target instanceof Node) return target.parentElement;
  return null;
}

export class PasteCounter {
  private count = 0;
  private listening = false;

  /**
   * The paste listener: counts a paste into an input, a text area or an element whose
   * contenteditable is "true", unless it lies inside an element marked data-paste-ignore. Adds the
   * code points of the pasted plain text with white space collapsed and trimmed.
   */
  readonly countPaste = (event: ClipboardEvent): void => {
    const target = elementOf(event.target);
    if (!target || !target.closest(EDITABLE) || target.closest(IGNORED)) return;
    const text = event.clipboardData?.getData("text/plain") ?? "";
    this.count += codePointLength(collapseSpace(text));
  };

  /** Installs the paste listener on the page, ahead of every field; later calls do nothing. */
  listen(): void {
    if (this.listening || typeof document === "undefined") return;
    document.addEventListener("paste", this.countPaste, true);
    this.listening = true;
  }

  /** Takes the paste listener off the page (its owner is going away). */
  stop(): void {
    if (!this.listening) return;
    document.removeEventListener("paste", this.countPaste, true);
    this.listening = false;
  }

  /** The characters pasted and not yet saved. */
  pending(): number {
    return this.count;
  }

  /** Takes saved characters off the count, never below 0. */
  saved(n: number): void {
    this.count = Math.max(0, this.count - n);
  }

  /** Sets the count to 0. */
  reset(): void {
    this.count = 0;
  }
}
