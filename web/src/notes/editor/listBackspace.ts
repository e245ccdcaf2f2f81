// Backspace at the start of a line: an empty first line of the note goes; at the start of a list
// item that is not the first, the item joins the line before it instead of leaving its list.
import { Extension } from "@tiptap/core";
import type { Node as PMNode } from "@tiptap/pm/model";
import { Selection, TextSelection } from "@tiptap/pm/state";
import type { EditorState, Transaction } from "@tiptap/pm/state";
import { dispatching } from "./schemaTypes";

const ITEMS = new Set(["listItem", "taskItem"]);
const LISTS = new Set(["bulletList", "orderedList", "taskList"]);

/** The end position of the last text block inside `node`, which starts at `pos`. */
function lastTextblockEnd(node: PMNode, pos: number): number | null {
  let end: number | null = null;
  node.descendants((child, offset) => {
    if (child.isTextblock) end = pos + 1 + offset + 1 + child.content.size;
    return !child.isTextblock;
  });
  return end;
}

function caretToFirstTextblockEnd(tr: Transaction): Transaction {
  let target: number | null = null;
  tr.doc.descendants((node, pos) => {
    if (target !== null) return false;
    if (node.isTextblock) target = pos + 1 + node.content.size;
    return !node.isTextblock;
  });
  return tr.setSelection(target === null ? Selection.atStart(tr.doc) : TextSelection.create(tr.doc, target));
}

export function listBackspaceTransaction(state: EditorState): Transaction | null {
  const { selection, doc } = state;
  const { $from } = selection;
  if (!selection.empty || !$from.parent.isTextblock || $from.parentOffset !== 0) return null;

  if ($from.pos === Selection.atStart(doc).from && $from.parent.content.size === 0) {
    if ($from.depth === 1 && doc.childCount > 1) {
      return caretToFirstTextblockEnd(state.tr.delete($from.before(), $from.after()));
    }
    if (
      $from.depth === 3 &&
      ITEMS.has($from.node(2).type.name) &&
      $from.node(2).childCount === 1 &&
      LISTS.has($from.node(1).type.name) &&
      $from.node(1).childCount > 1
    ) {
      return caretToFirstTextblockEnd(state.tr.delete($from.before(2), $from.after(2)));
    }
    return null;
  }

  if ($from.depth < 3 || !ITEMS.has($from.node(-1).type.name) || $from.index(-1) !== 0) return null;
  const itemIndex = $from.index(-2);
  if (itemIndex === 0) return null;
  const item = $from.node(-1);
  const itemPos = $from.before(-1);
  const previous = $from.node(-2).child(itemIndex - 1);
  const previousPos = itemPos - previous.nodeSize;

  if (previous.childCount === 1 && previous.firstChild!.isTextblock && previous.textContent === "") {
    return state.tr.delete(previousPos, itemPos);
  }
  const joinAt = lastTextblockEnd(previous, previousPos);
  if (joinAt === null) return null;
  const rest = item.content.cut(item.firstChild!.nodeSize);
  const tr = state.tr.delete(itemPos, itemPos + item.nodeSize);
  tr.insert(itemPos - 1, rest);
  tr.insert(joinAt, $from.parent.content);
  return tr.setSelection(TextSelection.create(tr.doc, joinAt));
}

export const listBackspace = Extension.create({
  name: "listBackspace",
  priority: 1100,
  addKeyboardShortcuts() {
    return { Backspace: dispatching((state) => listBackspaceTransaction(state)?.scrollIntoView() ?? null) };
  },
});
