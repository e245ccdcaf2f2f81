import { describe, expect, test } from "vitest";
import type { Editor } from "@tiptap/core";
import type { Node as PMNode } from "@tiptap/pm/model";
import { blockAt, movePlacement, moveBlockTo, parentBlock, parentList } from "./blockMove";
import type { BlockRef } from "./blockMove";
import { caretAt, makeEditor, press, typeText } from "../../../test/support/testEditor";
import { noteHtml } from "./noteHtml";

let editor: Editor | null = null;

function textPos(doc: PMNode, text: string): number {
  let found: number | null = null;
  doc.descendants((node, pos) => {
    if (found === null && node.isText && node.text === text) found = pos;
    return found === null;
  });
  if (found === null) throw new Error(`no ${text}`);
  return found;
}

/** The innermost movable block holding the text. */
const block = (doc: PMNode, text: string): BlockRef => blockAt(doc, textPos(doc, text))!;
const before = (text: string) => (doc: PMNode) => block(doc, text).pos;
const after = (text: string) => (doc: PMNode) => {
  const found = block(doc, text);
  return found.pos + found.node.nodeSize;
};
const inside = (text: string) => (doc: PMNode) => textPos(doc, text) + 1;

const ul = (...items: string[]) => `<ul>${items.map((i) => `<li><p>${i}</p></li>`).join("")}</ul>`;
const ol = (...items: string[]) => `<ol>${items.map((i) => `<li><p>${i}</p></li>`).join("")}</ol>`;
const task = (...items: string[]) =>
  `<ul data-type="taskList">${items
    .map((i) => `<li data-checked="false" data-type="taskItem"><label><input type="checkbox"><span></span></label><div><p>${i}</p></div></li>`)
    .join("")}</ul>`;
const p = (text: string) => `<p>${text}</p>`;

describe("moving a block", () => {
  test.each([
    ["a paragraph past the next one", p("a") + p("b") + p("c"), "a", after("b"), "as is", p("b") + p("a") + p("c")],
    ["a bulleted item into a numbered list", ul("A", "B") + ol("1", "2") + p(""), "B", after("1"), "as is", ul("A") + ol("1", "B", "2") + p("")],
    ["a numbered item into a bulleted list", ul("A", "B") + ol("1", "2") + p(""), "1", before("B"), "as is", ul("A", "1", "B") + ol("2") + p("")],
    ["an item put just before its own list joins it again", p("x") + task("t", "u") + p("y"), "t", after("x"), "wrapped", p("x") + task("t", "u") + p("y")],
    ["a checklist item between two paragraphs", p("x") + p("y") + task("t", "u") + p(""), "t", after("x"), "wrapped", p("x") + task("t") + p("y") + task("u") + p("")],
    ["a checklist item joins the checklist below", p("x") + task("u") + p("y") + task("t", "v") + p(""), "t", after("x"), "wrapped", p("x") + task("t", "u") + p("y") + task("v") + p("")],
    ["a bulleted item between two checklist items", task("a", "b") + ul("B", "C") + p(""), "B", after("a"), "split", task("a") + ul("B") + task("b") + ul("C") + p("")],
    ["a bulleted item at the start of a checklist", p("x") + task("a", "b") + ul("B", "C") + p(""), "B", before("a"), "split", p("x") + ul("B") + task("a", "b") + ul("C") + p("")],
    ["a bulleted item at the end of a checklist joins the list after", task("a") + ul("B", "C") + p(""), "B", after("a"), "split", task("a") + ul("B", "C") + p("")],
    ["the only item of a list moves with its list", p("x") + ul("only") + p(""), "only", before("x"), "wrapped", ul("only") + p("x") + p("")],
    ["removing a block joins the lists around it", ul("a") + p("x") + ul("b") + p("end"), "x", after("end"), "as is", ul("a", "b") + p("end") + p("x")],
    ["a block into a toggle's body", p("x") + '<details open=""><summary>T</summary><div data-type="detailsContent"><p>in</p></div></details><p></p>', "x", after("in"), "as is", '<details open=""><summary>T</summary><div data-type="detailsContent"><p>in</p><p>x</p></div></details><p></p>'],
  ])("%s", (_name, html, text, target, placement, expected) => {
    editor = makeEditor(html);
    const { state } = editor;
    const moving = block(state.doc, text);
    const to = target(state.doc);
    expect(movePlacement(state.doc, moving, to)).toBe(placement);
    const tr = moveBlockTo(state, moving, to);
    expect(tr).not.toBeNull();
    editor.view.dispatch(tr!);
    expect(noteHtml(editor)).toBe(expected);
  });

  test.each([
    ["onto its own edge", p("a") + p("b"), "a", after("a")],
    ["into a text", p("a") + p("b"), "a", inside("b")],
    ["a paragraph into a list", p("a") + ul("b", "c"), "a", after("b")],
    ["a bulleted item into a checklist nested in an item", ul("B") + `<ul><li><p>n</p>${task("t1", "t2")}</li></ul><p></p>`, "B", after("t1")],
  ])("refused: %s", (_name, html, text, target) => {
    editor = makeEditor(html);
    const { state } = editor;
    const moving = block(state.doc, text);
    expect(movePlacement(state.doc, moving, target(state.doc))).toBeNull();
    expect(moveBlockTo(state, moving, target(state.doc))).toBeNull();
  });

  test("blocks, their parents and lists", () => {
    editor = makeEditor(`<details open=""><summary>T</summary><div data-type="detailsContent">${ul("a", "b")}</div></details><p>end</p>`);
    const { doc } = editor.state;
    const item = blockAt(doc, textPos(doc, "b"))!;
    expect(item.node.type.name).toBe("listItem");
    const list = parentList(doc, item)!;
    expect(list.node.type.name).toBe("bulletList");
    expect(parentBlock(doc, item)).toEqual(list);
    expect(parentBlock(doc, list)!.node.type.name).toBe("details");
    expect(parentBlock(doc, parentBlock(doc, list)!)).toBeNull();
    expect(parentList(doc, list)).toBeNull();
    // Directly inside a container: the block after, else the one before; clamped to the document.
    expect(blockAt(doc, 0)!.node.type.name).toBe("details");
    expect(blockAt(doc, 10_000)!.node.textContent).toBe("end");
  });
});

describe("moving with Alt-Shift-Up and Down", () => {
  test.each([
    ["down over the next paragraph", p("a") + p("b") + p("c"), "b", "ArrowDown", p("a") + p("c") + p("b")],
    ["up over the previous paragraph", p("a") + p("b") + p("c"), "b", "ArrowUp", p("b") + p("a") + p("c")],
    ["up on the first block stays", p("a") + p("b"), "a", "ArrowUp", p("a") + p("b")],
    ["down on the last block stays", p("a") + p("b"), "b", "ArrowDown", p("a") + p("b")],
    ["down from a bulleted list into the numbered one below", ul("A", "B") + ol("1", "2") + p(""), "B", "ArrowDown", ul("A") + ol("1", "B", "2") + p("")],
    ["up from a numbered list into the bulleted one above", ul("A", "B") + ol("1", "2") + p(""), "1", "ArrowUp", ul("A", "1", "B") + ol("2") + p("")],
    ["up past a one-item list in a list of its own", ul("A") + ol("1", "2") + p(""), "1", "ArrowUp", ol("1") + ul("A") + ol("2") + p("")],
    ["up: the only item takes its list above the paragraph", p("x") + ul("only") + p(""), "only", "ArrowUp", ul("only") + p("x") + p("")],
  ])("%s", (_name, html, text, key, expected) => {
    editor = makeEditor(html);
    caretAt(editor, text, 1);
    expect(press(editor, key, { altKey: true, shiftKey: true })).toBe(true);
    expect(noteHtml(editor)).toBe(expected);
  });

  test.each([
    ["up from the first item of the first block", ul("A", "B") + p("z"), "A", "ArrowUp"],
    ["down from the last item of a toggle body's last block", '<details open=""><summary>T</summary><div data-type="detailsContent">' + ul("a", "b") + "</div></details><p></p>", "b", "ArrowDown"],
    ["up from the first item of a list nested in an item", `<ul><li><p>n</p>${ul("x", "y")}</li></ul><p></p>`, "x", "ArrowUp"],
    ["down from the last item of a list nested in an item", `<ul><li><p>n</p>${ul("x", "y")}</li><li><p>m</p></li></ul><p></p>`, "y", "ArrowDown"],
  ])("refused at the edge of its list with no block beyond: %s", (_name, html, text, key) => {
    editor = makeEditor(html);
    caretAt(editor, text, 1);
    const before = editor.state.doc;
    expect(press(editor, key, { altKey: true, shiftKey: true })).toBe(true);
    expect(editor.state.doc.eq(before)).toBe(true);
    expect(editor.can().undo()).toBe(false);
  });

  test("the caret keeps its place in the moved text, and one undo restores the block, not the typing before", () => {
    editor = makeEditor(p("x") + ul("onl") + p(""));
    caretAt(editor, "onl", 3);
    typeText(editor, "y");
    caretAt(editor, "only", 2);
    press(editor, "ArrowUp", { altKey: true, shiftKey: true });
    const { $from } = editor.state.selection;
    expect($from.parent.textContent).toBe("only");
    expect($from.parentOffset).toBe(2);
    editor.commands.undo();
    expect(noteHtml(editor)).toBe(p("x") + ul("only") + p(""));
    editor.commands.undo();
    expect(noteHtml(editor)).toBe(p("x") + ul("onl") + p(""));
  });
});
