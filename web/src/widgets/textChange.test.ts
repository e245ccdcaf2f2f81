import { expect, test } from "vitest";
import { changedSpan, followText, onlyInserted } from "./textChange";

test.each([
  ["a key typed at the end", "A map", "A maps", { start: 5, end: 5, text: "s" }],
  ["a key typed inside", "A map", "A mXap", { start: 3, end: 3, text: "X" }],
  ["a character taken out", "A map.", "A map", { start: 5, end: 6, text: "" }],
  ["a word replaced", "A girl finds", "A boy finds", { start: 2, end: 6, text: "boy" }],
  ["a doubled letter typed", "aa", "aaa", { start: 2, end: 2, text: "a" }],
  ["everything replaced", "one", "two", { start: 0, end: 3, text: "two" }],
  ["the same text", "same", "same", { start: 4, end: 4, text: "" }],
  ["from empty", "", "new", { start: 0, end: 0, text: "new" }],
  ["to empty", "old", "", { start: 0, end: 3, text: "" }],
])("the changed span: %s", (_name, previous, next, span) => {
  const change = changedSpan(previous, next);
  expect(previous.slice(0, change.start) + change.text + previous.slice(change.end)).toBe(next);
  expect(change).toEqual(span);
});

test.each([
  ["typed at the end", "abc", "abcd", true],
  ["typed in the middle", "abc", "abXc", true],
  ["pasted in", "abc", "a123bc", true],
  ["unchanged", "abc", "abc", true],
  ["taken out", "abc", "ac", false],
  ["replaced by a longer text", "abc", "aXYZc", false],
])("only inserted: %s", (_name, previous, next, inserted) => {
  expect(onlyInserted(previous, next)).toBe(inserted);
});

test("a field follows a new text by replacing only what changed, its caret kept", () => {
  const field = document.createElement("textarea");
  field.value = "A girl finds a map. It leads home.";
  field.setSelectionRange(25, 25);
  followText(field, "A boy finds a map. It leads home.");
  expect(field.value).toBe("A boy finds a map. It leads home.");
  expect(field.selectionStart).toBe(24);
});
