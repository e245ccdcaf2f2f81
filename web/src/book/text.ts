// The interface's rules for white space, words and short numbers, shared by every page.

/**
 * White space wherever the interface trims, splits or collapses text: U+0009 to U+000D, U+0020,
 * U+00A0, U+1680, U+2000 to U+200A, U+2028, U+2029, U+202F, U+205F, U+3000 and U+FEFF.
 */
export const WHITE_SPACE_CLASS = "\\t\\n\\v\\f\\r \\u00a0\\u1680\\u2000-\\u200a\\u2028\\u2029\\u202f\\u205f\\u3000\\ufeff";

const EDGES = new RegExp(`^[${WHITE_SPACE_CLASS}]+|[${WHITE_SPACE_CLASS}]+$`, "g");
const RUNS = new RegExp(`[${WHITE_SPACE_CLASS}]+`, "g");

/** The text without white space at either end. */
export function trimSpace(text: string): string {
  return text.replace(EDGES, "");
}

/** The text with every run of white space made one space and both ends trimmed. */
export function collapseSpace(text: string): string {
  return trimSpace(text.replace(RUNS, " "));
}

/** The number of words: pieces of the trimmed text between runs of white space (0 when empty). */
export function countWords(text: string): number {
  const trimmed = trimSpace(text);
  return trimmed === "" ? 0 : trimmed.split(RUNS).length;
}

/** The number of Unicode code points of a text (a surrogate pair counts once). */
export function codePointLength(text: string): number {
  let count = 0;
  for (const _ of text) count++;
  return count;
}

/** The decimal text of a number with a leading zero when it has one character only. */
export function pad2(value: number): string {
  const text = String(value);
  return text.length === 1 ? `0${text}` : text;
}
