import { afterEach, beforeEach, describe, expect, test } from "vitest";
import { PasteCounter } from "./pasteCounter";

function paste(target: Element | Node, text: string | null) {
  const event = new Event("paste", { bubbles: true, cancelable: true }) as ClipboardEvent;
  Object.defineProperty(event, "clipboardData", {
    value: text === null ? null : { getData: (type: string) => (type === "text/plain" ? text : "") },
  });
  target.dispatchEvent(event);
}

let pasteCounter: PasteCounter;

beforeEach(() => {
  pasteCounter = new PasteCounter();
  pasteCounter.listen();
});

afterEach(() => {
  pasteCounter.stop();
  document.body.innerHTML = "";
});

describe("countPaste", () => {
  test.each([
    ["a text field", "<input id=t>", "a  b\n c", 5],
    ["a text area", "<textarea id=t></textarea>", "  one\ttwo  ", 7],
    ["an editable element", '<div contenteditable="true"><p id=t>x</p></div>', "abc", 3],
    ["an element that is not editable", "<div id=t></div>", "abc", 0],
    ['contenteditable "false"', '<div contenteditable="false" id=t></div>', "abc", 0],
    ["the playlist link field", "<label data-paste-ignore><input id=t></label>", "https://example.org", 0],
    ["an ignored editor", '<div data-paste-ignore><div contenteditable="true"><p id=t></p></div></div>', "abc", 0],
    ["code points, not UTF-16 units", "<input id=t>", "😀 é\u00a0\u00a0😀", 5],
    ["white space only", "<input id=t>", " \n\t\u3000", 0],
  ])("into %s", (_, html, text, expected) => {
    document.body.innerHTML = html;
    paste(document.getElementById("t")!, text);
    expect(pasteCounter.pending()).toBe(expected);
  });

  test("a paste without plain text adds nothing, and a text node inside an editor counts", () => {
    document.body.innerHTML = '<div contenteditable="true" id=t>word</div>';
    const editor = document.getElementById("t")!;
    paste(editor, null);
    expect(pasteCounter.pending()).toBe(0);
    paste(editor.firstChild!, "ab");
    expect(pasteCounter.pending()).toBe(2);
  });

  test("is seen before a field that stops the paste, and listening twice counts once", () => {
    document.body.innerHTML = "<input id=t>";
    const field = document.getElementById("t")!;
    field.addEventListener("paste", (e) => e.stopPropagation());
    pasteCounter.listen();
    paste(field, "abcd");
    expect(pasteCounter.pending()).toBe(4);
  });
});

test("saved subtracts without going below zero; reset clears", () => {
  document.body.innerHTML = "<input id=t>";
  paste(document.getElementById("t")!, "abcdef");
  pasteCounter.saved(4);
  expect(pasteCounter.pending()).toBe(2);
  pasteCounter.saved(5);
  expect(pasteCounter.pending()).toBe(0);
  paste(document.getElementById("t")!, "ab");
  pasteCounter.reset();
  expect(pasteCounter.pending()).toBe(0);
});

test("a counter stopped hears no paste, and one that never listened counts nothing", () => {
  document.body.innerHTML = "<input id=t>";
  const field = document.getElementById("t")!;
  const other = new PasteCounter();
  pasteCounter.stop();
  paste(field, "abc");
  expect(pasteCounter.pending()).toBe(0);
  expect(other.pending()).toBe(0);
  pasteCounter.listen();
  paste(field, "ab");
  expect(pasteCounter.pending()).toBe(2);
  expect(other.pending()).toBe(0);
});
