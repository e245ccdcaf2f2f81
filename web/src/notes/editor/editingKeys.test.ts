import { describe, expect, test } from "vitest";
import type { Editor } from "@tiptap/core";
import { TextSelection } from "@tiptap/pm/state";
import { caretAt, makeEditor, press, typeText } from "../../../test/support/testEditor";
import { noteHtml } from "./noteHtml";

let editor: Editor | null = null;

type Caret = string | [string, number] | number;

function place(current: Editor, caret: Caret) {
  if (typeof caret === "number") {
    current.view.dispatch(current.state.tr.setSelection(TextSelection.create(current.state.doc, caret)));
  } else if (typeof caret === "string") caretAt(current, caret);
  else caretAt(current, caret[0], caret[1]);
}

const toggle = (title: string, body: string, open = false) =>
  `<details${open ? ' open=""' : ""}><summary>${title}</summary><div data-type="detailsContent">${body}</div></details>`;
const ul = (...items: string[]) => `<ul>${items.map((i) => `<li><p>${i}</p></li>`).join("")}</ul>`;

describe("editing keys", () => {
  test.each<[string, string, Caret, string, string, string | null]>([
    // [name, html, caret, key, expected html, text of the caret's block afterwards]
    ["Backspace joins a second item to the first", ul("one", "two") + "<p></p>", "two", "Backspace", ul("onetwo") + "<p></p>", "onetwo"],
    ["Backspace removes an empty first item instead", ul("", "two") + "<p></p>", "two", "Backspace", ul("two") + "<p></p>", "two"],
    ["Backspace joins to the deepest line of the item before", `<ul><li><p>a</p>${ul("deep")}</li><li><p>b</p></li></ul><p></p>`, "b", "Backspace", `<ul><li><p>a</p>${ul("deepb")}</li></ul><p></p>`, "deepb"],
    ["Backspace in an empty first line deletes it", "<p></p><p>x</p>", 1, "Backspace", "<p>x</p>", "x"],
    ["Backspace at the start of a first item lifts it out", ul("one", "two") + "<p></p>", "one", "Backspace", "<p>one</p>" + ul("two") + "<p></p>", "one"],
    ["Backspace in the empty sole item of a list at the note's start leaves an empty line there", ul("") + "<p>after</p>", 3, "Backspace", "<p></p><p>after</p>", ""],
    ["the same in a numbered list", "<ol><li><p></p></li></ol><p>after</p><p>more</p>", 3, "Backspace", "<p></p><p>after</p><p>more</p>", ""],
    ["Enter in a closed toggle's title starts the next toggle", toggle("AlphaBeta", "<p>b</p>") + "<p></p>", ["AlphaBeta", 5], "Enter", toggle("Alpha", "<p>b</p>") + toggle("Beta", "<p></p>") + "<p></p>", "Beta"],
    ["Enter in an empty closed toggle makes it a paragraph", toggle("", "<p> </p>") + "<p></p>", 2, "Enter", "<p></p><p></p>", ""],
    ["Enter in an open toggle's title starts its body", toggle("T", "<p>b</p>", true) + "<p></p>", ["T", 1], "Enter", toggle("T", "<p></p><p>b</p>", true) + "<p></p>", ""],
    ["Enter in empty last lines of a toggle leaves it", toggle("T", "<p>a</p><p></p><p></p>", true) + "<p>z</p>", 9, "Enter", toggle("T", "<p>a</p>", true) + "<p></p><p>z</p>", ""],
    ["Enter in a hinted empty first line stays inside", toggle("T", '<p data-hint="Q"></p>', true) + "<p></p>", 6, "Enter", toggle("T", '<p data-hint="Q"></p><p></p>', true) + "<p></p>", ""],
    ["Enter in the plain empty last line leaves the toggle", toggle("T", "<p>a</p><p></p>", true) + "<p>z</p>", 9, "Enter", toggle("T", "<p>a</p>", true) + "<p></p><p>z</p>", ""],
  ])("%s", (_name, html, caret, key, expected, caretText) => {
    editor = makeEditor(html);
    place(editor, caret);
    press(editor, key);
    expect(noteHtml(editor)).toBe(expected);
    if (caretText !== null) expect(editor.state.selection.$from.parent.textContent).toBe(caretText);
  });

  test.each<[string, string, [string, number, number?], string]>([
    // [name, html, [text, caret offset, end of a selection in the same text], expected html]
    ["a caret inside an item's first line joins nothing (the character goes as typing deletes it)", ul("one", "two") + "<p></p>", ["two", 1], ul("one", "two") + "<p></p>"],
    ["a selection from an item's start deletes the selection", ul("one", "two") + "<p></p>", ["two", 0, 2], ul("one", "o") + "<p></p>"],
    [
      "the start of an item's second line joins that line only",
      "<ul><li><p>one</p></li><li><p>two</p><p>more</p></li></ul><p></p>",
      ["more", 0],
      "<ul><li><p>one</p></li><li><p>twomore</p></li></ul><p></p>",
    ],
    [
      "an item joined to the one before keeps its nested list",
      `<ul><li><p>one</p></li><li><p>two</p>${ul("nested")}</li></ul><p></p>`,
      ["two", 0],
      `<ul><li><p>onetwo</p>${ul("nested")}</li></ul><p></p>`,
    ],
  ])("Backspace in a list item: %s", (_name, html, [text, offset, end], expected) => {
    editor = makeEditor(html);
    caretAt(editor, text, offset);
    if (end !== undefined) {
      const from = editor.state.selection.from;
      editor.view.dispatch(editor.state.tr.setSelection(TextSelection.create(editor.state.doc, from, from - offset + end)));
    }
    press(editor, "Backspace");
    expect(noteHtml(editor)).toBe(expected);
  });

  test("a toggle's title takes no line break; Mod-Enter there opens and closes the toggle, the caret staying put", () => {
    editor = makeEditor(toggle("Title", "<p>b</p>") + "<p></p>");
    caretAt(editor, "Title", 2);
    expect(press(editor, "Enter", { shiftKey: true })).toBe(true);
    expect(noteHtml(editor)).toBe(toggle("Title", "<p>b</p>") + "<p></p>");
    for (const open of [true, false]) {
      expect(press(editor, "Enter", { ctrlKey: true })).toBe(true);
      expect(noteHtml(editor)).toBe(toggle("Title", "<p>b</p>", open) + "<p></p>");
      expect(editor.state.selection.$from.parent.textContent).toBe("Title");
      expect(editor.state.selection.$from.parentOffset).toBe(2);
    }
  });

  test.each([
    ["Backspace at the start of a toggle's body", "body", 0, "Backspace"],
    ["Delete at the end of a toggle's body", "more", 4, "Delete"],
  ])("%s stays inside the toggle", (_name, text, offset, key) => {
    const html = toggle("Title", "<p>body</p><p>more</p>", true) + "<p>after</p>";
    editor = makeEditor(html);
    caretAt(editor, text, offset);
    expect(press(editor, key)).toBe(true);
    expect(noteHtml(editor)).toBe(html);
  });

  test("Backspace in an empty note changes nothing", () => {
    editor = makeEditor("");
    press(editor, "Backspace");
    expect(noteHtml(editor)).toBe("");
  });

  test("the caret never rests in a closed toggle's body", () => {
    editor = makeEditor(toggle("Title", "<p>hidden</p>") + "<p>after</p>");
    caretAt(editor, "Title", 2);
    caretAt(editor, "hidden", 1);
    expect(editor.state.selection.$from.parent.type.name).toBe("detailsSummary");
    expect(editor.state.selection.$from.parentOffset).toBe(0);
  });

  test("ArrowDown in a closed toggle's title goes below it", () => {
    editor = makeEditor(toggle("Title", "<p>hidden</p>") + "<p>after</p>");
    caretAt(editor, "Title", 2);
    expect(press(editor, "ArrowDown")).toBe(true);
    expect(editor.state.selection.$from.parent.textContent).toBe("after");
  });
});

describe("Tab", () => {
  const nested = `<ul><li><p>one</p>${ul("two")}</li></ul><p></p>`;
  test.each<[string, string, string, boolean, string]>([
    // [name, html, caret text, with Shift, expected html]: every one of these Tabs is taken by the note
    ["Tab in a paragraph does nothing", "<p>line</p><p>next</p>", "next", false, "<p>line</p><p>next</p>"],
    ["Shift-Tab in a paragraph does nothing", "<p>line</p><p>next</p>", "next", true, "<p>line</p><p>next</p>"],
    ["Tab in a heading does nothing", "<h3>head</h3><p></p>", "head", false, "<h3>head</h3><p></p>"],
    ["Tab in a toggle's title does nothing", toggle("Title", "<p>b</p>") + "<p></p>", "Title", false, toggle("Title", "<p>b</p>") + "<p></p>"],
    ["Tab in a second list item nests it", ul("one", "two") + "<p></p>", "two", false, nested],
    ["Shift-Tab in a nested item lifts it", nested, "two", true, ul("one", "two") + "<p></p>"],
    ["Tab in a first list item, which cannot nest, does nothing", ul("one", "two") + "<p></p>", "one", false, ul("one", "two") + "<p></p>"],
  ])("%s", (_name, html, caret, shiftKey, expected) => {
    editor = makeEditor(html);
    caretAt(editor, caret, 1);
    expect(press(editor, "Tab", { shiftKey })).toBe(true);
    expect(noteHtml(editor)).toBe(expected);
  });

  /** Presses a key named as the table names it ("Shift+Tab" with Shift held). */
  const key = (current: Editor, name: string) => press(current, name.replace("Shift+", ""), { shiftKey: name.startsWith("Shift+") });
  test.each<[string, string[], boolean]>([
    // [name, keys, whether the note takes the last one]
    ["after Escape, Tab moves on", ["Escape", "Tab"], false],
    ["after Escape, Shift-Tab moves on", ["Escape", "Shift", "Shift+Tab"], false],
    ["a key typed after Escape keeps Tab in the note", ["Escape", "a", "Tab"], true],
    ["a second Escape is left to the page (a dialog around the note closes on it)", ["Escape", "Escape"], false],
    ["after two Escapes Tab stays in the note", ["Escape", "Escape", "Tab"], true],
    ["Tab after a Tab that moved on is the note's again", ["Escape", "Tab", "Tab"], true],
  ])("%s", (_name, keys, taken) => {
    editor = makeEditor("<p>line</p>");
    caretAt(editor, "line", 4);
    const last = keys.pop()!;
    for (const name of keys) key(editor, name);
    expect(key(editor, last)).toBe(taken);
    expect(noteHtml(editor)).toBe("<p>line</p>");
  });

  test("after Escape, a click away and back into the note keeps Tab in the note", () => {
    editor = makeEditor("<p>line</p>");
    const away = document.createElement("button");
    document.body.append(away);
    caretAt(editor, "line", 4);
    editor.view.dom.focus();
    expect(press(editor, "Escape")).toBe(true);
    away.focus();
    editor.view.dom.focus();
    expect(document.activeElement).toBe(editor.view.dom);
    expect(press(editor, "Tab")).toBe(true);
    away.remove();
  });

  test("Escape that closes the slash menu leaves Tab in the note", () => {
    editor = makeEditor("");
    editor.commands.focus("start");
    typeText(editor, "/");
    expect(document.querySelector(".slash-menu")).not.toBeNull();
    expect(press(editor, "Escape")).toBe(true);
    expect(document.querySelector(".slash-menu")).toBeNull();
    expect(press(editor, "Tab")).toBe(true);
  });
});

describe("typed shortcuts", () => {
  test.each([
    ["### ", "<h3></h3><p></p>"],
    ["- ", "<ul><li><p></p></li></ul><p></p>"],
    ["3. ", '<ol start="3"><li><p></p></li></ol><p></p>'],
    ["[x] ", '<ul data-type="taskList"><li data-checked="true" data-type="taskItem"><label><input type="checkbox" checked="checked"><span></span></label><div><p></p></div></li></ul><p></p>'],
    ["a **b** ", "<p>a <strong>b</strong> </p>"],
    ["==hi== ", "<p><mark>hi</mark> </p>"],
    ["~~x~~ ", "<p><s>x</s> </p>"],
    ["--- ", "<p>--- </p>"],
    ["> ", "<p>&gt; </p>"],
  ])("%j", (typed, expected) => {
    editor = makeEditor("");
    editor.commands.focus("start");
    typeText(editor, typed);
    expect(noteHtml(editor)).toBe(expected);
  });
});
