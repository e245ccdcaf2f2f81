// The end-to-end tests and the benchmarks write notebooks through the host's commands with a book
// of their own (tests/e2e/support/book_document.mjs): it must be the page's empty book, so that what
// they store is what the page would.
import { expect, test } from "vitest";
import { bookDocument, EMPTY_BOOK } from "../../tests/e2e/support/book_document.mjs";
import { defaultBook, stripImages } from "../src/book/document";

test("the tests' empty book is the page's, member for member and in its order", () => {
  expect(JSON.stringify(EMPTY_BOOK)).toBe(JSON.stringify(stripImages(defaultBook())));
});

test("a test's book differs from the empty book only in the members it sets, each in its place", () => {
  const empty = stripImages(defaultBook());
  const book = bookDocument({ workingTitle: "Moor", extra: 1 });
  expect(Object.keys(book)).toEqual([...Object.keys(empty), "extra"]);
  expect(book).toEqual({ ...empty, workingTitle: "Moor", vowletScreenSeen: true, extra: 1 });
  // Each book is a copy of its own: changing one changes no other.
  (book.story as Record<string, string>).sentence = "changed";
  expect((bookDocument().story as Record<string, string>).sentence).toBe("");
});
