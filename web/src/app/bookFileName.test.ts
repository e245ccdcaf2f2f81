import { expect, test } from "vitest";
import { bookFileName, folderOf } from "./bookFileName";

test.each([
  ["Act I: Dawn?", "Act I- Dawn-.vesperline"],
  ['a/b\\c:d*e?f"g<h>i|j', "a-b-c-d-e-f-g-h-i-j.vesperline"],
  ["   ", "Untitled.vesperline"],
  ["", "Untitled.vesperline"],
  ["  The Long Road \u00a0", "The Long Road.vesperline"],
  [" / ", "-.vesperline"],
  ["Ünïcode — fine", "Ünïcode — fine.vesperline"],
])("bookFileName(%j) is %j", (title, name) => {
  expect(bookFileName(title)).toBe(name);
});

test.each([
  ["/Volumes/Work/Books/Novel.vesperline", "/Volumes/Work/Books"],
  ["Novel.vesperline", "Novel.vesperline"],
  ["/Novel.vesperline", "/"],
  ["C:\\Books\\Novel.vesperline", "C:\\Books"],
  ["/home/a\\b/Novel.vesperline", "/home/a\\b"],
  ["/home/a/b\\Novel.vesperline", "/home/a/b"],
])("folderOf(%j) is %j", (path, folder) => {
  expect(folderOf(path)).toBe(folder);
});
