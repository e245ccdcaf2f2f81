// Counts the characters pasted into the page's editable fields, for the writing history. One
// count for the whole page; the book controller reports it with each save and subtracts what
// was saved.
import { codePointLength, collapseSpace } from "./text";

const EDITABLE = 'input, textarea, [contenteditable="true"]';
const IGNORED = "[data-paste-ignore]";

let count = 0;
let listening = false;

function elementOf(target: EventTarget | null): Element | null {
  if (typeof Element !== "undefined" && target instanceof Element) return target;
  if (typeof Node !== "undefined" && target instanceof Node) return target.parentElement;
  return null;
}

/**
 * The paste listener: counts a paste into an input, a text area or an element whose
 * contenteditable is "true", unless it lies inside an element marked data-paste-ignore. Adds the
 * code points of the pasted plain text with white space collapsed and trimmed.
 */
export function countPaste(event: ClipboardEvent): void {
  const target = elementOf(event.target);
  if (!target || !target.closest(EDITABLE) || target.closest(IGNORED)) return;
  const text = event.clipboardData?.getData("text/plain") ?? "";
  count += codePointLength(collapseSpace(text));
}

export const pasteCounter = {
  /** Installs the paste listener on the page, ahead of every field; later calls do nothing. */
  listen(): void {
    if (listening || typeof document === "undefined") return;
    document.addEventListener("paste", countPaste, true);
    listening = true;
  },
  /** The characters pasted and not yet saved. */
  pending(): number {
    return count;
  },
  /** Takes saved characters off the count, never below 0. */
  saved(n: number): void {
    count = Math.max(0, count - n);
  },
  /** Sets the count to 0. */
  reset(): void {
    count = 0;
  },
};
