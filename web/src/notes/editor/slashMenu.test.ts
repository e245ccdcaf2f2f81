import { describe, expect, test } from "vitest";
import type { Editor } from "@tiptap/core";
import { caretAt, makeEditor, press, typeText } from "../../../test/support/testEditor";
import { noteHtml } from "./noteHtml";

let editor: Editor | null = null;

const entries = () => [...document.querySelectorAll(".slash-menu .slash-item")].map((entry) => entry.textContent);
const activeEntry = () => document.querySelector(".slash-item.is-active")?.textContent;

describe("the slash menu", () => {
  test("opens at the start of a line with every entry, the first active", () => {
    editor = makeEditor("");
    editor.commands.focus("start");
    typeText(editor, "/");
    expect(entries()).toEqual(["Text", "Heading", "Bulleted list", "Checklist", "Toggle"]);
    expect(activeEntry()).toBe("Text");
    expect(document.querySelector(".slash-menu")?.getAttribute("role")).toBe("listbox");
    press(editor, "ArrowUp");
    expect(activeEntry()).toBe("Toggle");
    press(editor, "ArrowDown");
    expect(activeEntry()).toBe("Text");
  });

  test("names its list, and the editor says which list is open and which entry is active, until it closes", () => {
    editor = makeEditor("");
    editor.commands.focus("start");
    const area = editor.view.dom;
    typeText(editor, "/");
    const list = document.querySelector(".slash-menu")!;
    expect(list).toHaveAccessibleName("Turn into");
    const active = () => document.getElementById(area.getAttribute("aria-activedescendant") ?? "")?.textContent;
    expect(area).toHaveAttribute("aria-controls", list.id);
    expect(active()).toBe("Text");
    press(editor, "ArrowDown");
    expect(active()).toBe("Heading");
    typeText(editor, "zz");
    expect(area).not.toHaveAttribute("aria-activedescendant");
    press(editor, "Escape");
    expect(document.querySelector(".slash-menu")).toBeNull();
    for (const name of ["aria-controls", "aria-activedescendant"]) expect(area).not.toHaveAttribute(name);
  });

  test.each([
    ["inside a word", "and/or"],
    ["after a letter", "a/"],
  ])("does not open %s", (_name, typed) => {
    editor = makeEditor("");
    editor.commands.focus("start");
    typeText(editor, typed);
    expect(document.querySelector(".slash-menu")).toBeNull();
  });

  test("filters by the query; Enter takes the entry and removes the slash text", () => {
    editor = makeEditor("<p>start</p>");
    editor.commands.focus("end");
    typeText(editor, " /CHE");
    expect(entries()).toEqual(["Checklist"]);
    expect(press(editor, "Enter")).toBe(true);
    expect(document.querySelector(".slash-menu")).toBeNull();
    expect(noteHtml(editor)).toBe(
      '<ul data-type="taskList"><li data-checked="false" data-type="taskItem"><label><input type="checkbox"><span></span></label><div><p>start </p></div></li></ul><p></p>',
    );
  });

  test("without a match it says so and Enter splits the line as usual", () => {
    editor = makeEditor("");
    editor.commands.focus("start");
    // "x" would match "Text": the entries are those whose label holds the query.
    typeText(editor, "/q");
    expect(document.querySelector(".slash-none")?.textContent).toBe("Nothing by that name");
    press(editor, "Enter");
    expect(noteHtml(editor)).toBe("<p>/q</p><p></p>");
  });

  test("a space closes it; Escape closes it for good and leaves the text", () => {
    editor = makeEditor("");
    editor.commands.focus("start");
    typeText(editor, "/hea");
    expect(entries()).toEqual(["Heading"]);
    typeText(editor, " ");
    expect(document.querySelector(".slash-menu")).toBeNull();
    typeText(editor, "/");
    expect(document.querySelector(".slash-menu")).not.toBeNull();
    press(editor, "Escape");
    expect(document.querySelector(".slash-menu")).toBeNull();
    typeText(editor, "t");
    expect(document.querySelector(".slash-menu")).toBeNull();
    expect(noteHtml(editor)).toBe("<p>/hea /t</p>");
  });

  test("a changed query makes the first entry active again, also when the same entries still match", () => {
    editor = makeEditor("<h3>Scene</h3>");
    editor.commands.focus("end");
    typeText(editor, " /");
    press(editor, "ArrowDown");
    expect(activeEntry()).toBe("Heading");
    typeText(editor, "e");
    expect(entries()).toEqual(["Text", "Heading", "Bulleted list", "Checklist", "Toggle"]);
    expect(activeEntry()).toBe("Text");
    press(editor, "Enter");
    expect(noteHtml(editor)).toBe("<p>Scene </p><p></p>");
  });

  test.each([
    ["Enter takes the entry in a closed toggle's title, which stays one toggle", "Enter", '<details><summary>Act </summary><div data-type="detailsContent"><p>b</p></div></details><p></p>'],
    ["Alt-Shift-ArrowDown moves in the menu, not the block", "ArrowDown", '<details><summary>Act /</summary><div data-type="detailsContent"><p>b</p></div></details><p></p>'],
  ])("while it is open its keys come first: %s", (_name, key, expected) => {
    editor = makeEditor('<details><summary>Act</summary><div data-type="detailsContent"><p>b</p></div></details><p></p>');
    caretAt(editor, "Act", 3);
    typeText(editor, " /");
    expect(entries()).toHaveLength(5);
    expect(press(editor, key, key === "Enter" ? {} : { altKey: true, shiftKey: true })).toBe(true);
    if (key !== "Enter") expect(activeEntry()).toBe("Heading");
    expect(noteHtml(editor)).toBe(expected);
  });

  test("Toggle wraps the line, also a heading, in an open toggle with the caret in its title", () => {
    editor = makeEditor("<h3>Scene</h3>");
    editor.commands.focus("end");
    typeText(editor, " /tog");
    const entry = document.querySelector<HTMLButtonElement>(".slash-item")!;
    entry.dispatchEvent(new MouseEvent("mousedown", { bubbles: true, cancelable: true }));
    expect(noteHtml(editor)).toBe('<details open=""><summary></summary><div data-type="detailsContent"><p>Scene </p></div></details><p></p>');
    expect(editor.state.selection.$from.parent.type.name).toBe("detailsSummary");
  });
});
