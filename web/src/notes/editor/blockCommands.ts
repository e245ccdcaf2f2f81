// Block commands shared by the formatting bar and the slash menu.
import type { Editor } from "@tiptap/core";
import { TextSelection } from "@tiptap/pm/state";
import { nodeType } from "./schemaTypes";

/** True when the selection starts inside a list or checklist item. */
export function inListItem(editor: Editor): boolean {
  const { $from } = editor.state.selection;
  for (let depth = $from.depth; depth > 0; depth--) {
    const name = $from.node(depth).type.name;
    if (name === "listItem" || name === "taskItem") return true;
  }
  return false;
}

/**
 * Wraps the selected blocks in a new open toggle, as its body, and puts the caret in its empty
 * title. `plain` first turns the blocks into plain paragraphs out of their lists: "always" (also
 * headings), or "in lists" (only when the selection is in a list item). False when the blocks
 * cannot form a toggle's body.
 */
export function wrapInToggle(editor: Editor, plain: "always" | "in lists"): boolean {
  if (plain === "always" || inListItem(editor)) editor.commands.clearNodes();
  const { state } = editor;
  const { $from, $to } = state.selection;
  const range = $from.blockRange($to);
  if (!range) return false;
  const { schema } = state;
  const blocks = state.doc.slice(range.start, range.end).content;
  const match = nodeType(schema, "detailsContent").contentMatch.matchFragment(blocks);
  if (!match?.validEnd || !range.parent.canReplaceWith(range.startIndex, range.endIndex, nodeType(schema, "details"))) return false;
  const toggle = nodeType(schema, "details").create({ open: true }, [
    nodeType(schema, "detailsSummary").create(),
    nodeType(schema, "detailsContent").create(null, blocks),
  ]);
  const tr = state.tr.replaceWith(range.start, range.end, toggle);
  tr.setSelection(TextSelection.create(tr.doc, range.start + 2)).scrollIntoView();
  editor.view.dispatch(tr);
  return true;
}
