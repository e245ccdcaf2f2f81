import { describe, expect, test } from "vitest";
import { codePointLength, collapseSpace, countWords, pad2, trimSpace } from "./text";

describe("white space", () => {
  const space = [
    0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x20, 0xa0, 0x1680, 0x2000, 0x2005, 0x200a, 0x2028, 0x2029, 0x202f, 0x205f,
    0x3000, 0xfeff,
  ];
  const notSpace = [0x08, 0x0e, 0x1c, 0x1f, 0x85, 0x180e, 0x200b, 0x200c, 0x2060, 0x41];

  // Each character alone (trimming takes white space away and leaves anything else) and between
  // two letters (white space parts them into two words).
  test.each(space.map((c) => [c.toString(16)]))("U+%s is white space", (hex) => {
    expect(trimSpace(String.fromCodePoint(parseInt(hex, 16)))).toBe("");
    expect(countWords(`a${String.fromCodePoint(parseInt(hex, 16))}b`)).toBe(2);
  });

  test.each(notSpace.map((c) => [c.toString(16)]))("U+%s is not white space", (hex) => {
    const char = String.fromCodePoint(parseInt(hex, 16));
    expect(trimSpace(char)).toBe(char);
    expect(countWords(`a${char}b`)).toBe(1);
  });

  test("trimming and collapsing use that set", () => {
    expect(trimSpace("\ufeff\u3000 a b \u200b\u00a0")).toBe("a b \u200b");
    expect(collapseSpace("  a \t\n b\u2028\u2029c  ")).toBe("a b c");
  });
});

test.each([
  ["", 0],
  [" \t\n\u00a0", 0],
  ["one  two\nthree", 3],
  ["  solo  ", 1],
  ["zero\u200bwidth", 1],
])("countWords(%j) is %i", (text, words) => {
  expect(countWords(text)).toBe(words);
});

test.each([
  [0, "00"],
  [7, "07"],
  [12, "12"],
  [123, "123"],
])("pad2(%i) is %s", (n, text) => {
  expect(pad2(n)).toBe(text);
});

test("codePointLength counts a surrogate pair once", () => {
  expect(codePointLength("a😀é")).toBe(3);
  expect("a😀é".length).toBe(4);
});
