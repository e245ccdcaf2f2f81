import { describe, expect, test } from "vitest";
import type { Editor } from "@tiptap/core";
import type { Node as PMNode } from "@tiptap/pm/model";
import { MOVE_CONTAINERS, blockAt } from "./editor/blockMove";
import type { Box } from "./pointerDrag";
import { dropTarget } from "./BlockDragHandle";
import { makeEditor } from "../../test/support/testEditor";

let editor: Editor | null = null;

/** Boxes as a page lays the blocks out: each movable block 30 px high (a toggle holds its children), indented 24 px per level. */
function layout(doc: PMNode): Map<number, Box> {
  const boxes = new Map<number, Box>();
  let y = 0;
  const walk = (node: PMNode, contentStart: number, depth: number) => {
    node.forEach((child, offset) => {
      const pos = contentStart + offset;
      if (!MOVE_CONTAINERS.has(node.type.name)) return walk(child, pos + 1, depth);
      const top = y;
      if (child.type.name === "details") y += 40; // the title row
      else if (child.isTextblock || child.type.name === "listItem" || child.type.name === "taskItem") y += 30;
      walk(child, pos + 1, depth + 1);
      boxes.set(pos, { top, left: depth * 24, width: 600 - depth * 24, height: y - top });
    });
  };
  walk(doc, 0, 0);
  return boxes;
}

const find = (doc: PMNode, text: string) => {
  let at = -1;
  doc.descendants((node, pos) => {
    if (at < 0 && node.isText && node.text === text) at = pos;
    return at < 0;
  });
  return blockAt(doc, at)!;
};

interface Expected {
  kind: "drop" | "none" | "keep";
  line?: number;
  after?: string;
  before?: string;
  beforeToggle?: boolean;
}

describe("the drop target", () => {
  const html =
    '<p>first</p><p>second</p><ul data-type="taskList"><li data-type="taskItem" data-checked="false"><p>task</p></li></ul>' +
    '<details open><summary>T</summary><div data-type="detailsContent"><p>inside</p></div></details><p>end</p>';
  // Layout: first 0-30, second 30-60, list 60-90 (item 60-90), toggle 90-160 (title row 90-130, inside 130-160), end 160-190.
  test.each<[string, number, number, Expected]>([
    ["the lower half of a paragraph: after it", 100, 22, { kind: "drop", line: 30, after: "first" }],
    ["the upper half of a paragraph: before it", 100, 33, { kind: "drop", line: 30, before: "second" }],
    ["over the dragged block itself: no line", 100, 70, { kind: "none" }],
    ["the lower half of an open toggle's title row: first in its body", 100, 115, { kind: "drop", line: 130, before: "inside" }],
    ["the upper half of the toggle: before it", 100, 95, { kind: "drop", line: 90, beforeToggle: true }],
    ["below everything: the current drop stays", 100, 500, { kind: "keep" }],
  ])("%s", (_name, x, y, expected) => {
    editor = makeEditor(html);
    const { doc } = editor.state;
    const dragged = find(doc, "task");
    const probe = dropTarget(doc, dragged, layout(doc), x, y);
    expect(probe.kind).toBe(expected.kind);
    if (probe.kind !== "drop") return;
    expect(probe.drop.top).toBe(expected.line);
    if (expected.after) expect(probe.drop.pos).toBe(find(doc, expected.after).pos + find(doc, expected.after).node.nodeSize);
    if (expected.before) expect(probe.drop.pos).toBe(find(doc, expected.before).pos);
    if (expected.beforeToggle) expect(doc.nodeAt(probe.drop.pos)!.type.name).toBe("details");
  });
});
