// The one span in which two texts differ, for fields that take a new text as the change it is
// (a few characters put in or taken out) rather than as a whole new text.

/** The range `start`–`end` of `previous` that, replaced by `text`, gives `next`: the longest
 *  common beginning and, after it, the longest common end are left out. */
export interface TextChange {
  start: number;
  end: number;
  text: string;
}

export function changedSpan(previous: string, next: string): TextChange {
  let start = 0;
  const shorter = Math.min(previous.length, next.length);
  while (start < shorter && previous.charCodeAt(start) === next.charCodeAt(start)) start += 1;
  let tail = 0;
  while (
    tail < shorter - start &&
    previous.charCodeAt(previous.length - 1 - tail) === next.charCodeAt(next.length - 1 - tail)
  ) {
    tail += 1;
  }
  return { start, end: previous.length - tail, text: next.slice(start, next.length - tail) };
}

/** Whether `next` is `previous` with text put in at one place and nothing taken out. */
export function onlyInserted(previous: string, next: string): boolean {
  const change = changedSpan(previous, next);
  return change.start === change.end;
}

/** Gives the field the text `next` by replacing only the span that changed (selection kept). */
export function followText(field: HTMLTextAreaElement | HTMLInputElement, next: string): void {
  if (field.value === next) return;
  const change = changedSpan(field.value, next);
  field.setRangeText(change.text, change.start, change.end, "preserve");
}
