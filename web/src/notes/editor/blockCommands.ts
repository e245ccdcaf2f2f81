// Block commands shared by the formatting bar and the slash menu.
import type { Editor } from "@tiptap/core";
import type { ResolvedPos } from "@tiptap/pm/model";
import { TextSelection } from "@tiptap/pm/state";
import { nodeType } from "./schemaTypes";

/** True when the position lies inside a list or checklist item. */
function inListItem($pos: ResolvedPos): boolean {
  for (let depth = $pos.depth; depth > 0; depth--) {
    const name = $pos.node(depth).type.name;
    if (name === "listItem" || name === "taskItem") return true;
  }
  return false;
}

/**
 * Wraps the selected blocks in a new open toggle, as its body, and puts the caret in its empty
 * title. `plain` first turns the blocks into plain paragraphs out of their lists: "always" (also
 * headings), or "in lists" (only when the selection is in a list item). Both happen in one
 * change, made only when the toggle can be made: false, with nothing changed, when the blocks
 * cannot form a toggle's body.
 */
export function wrapInToggle(editor: Editor, plain: "always" | "in lists"): boolean {
  return editor.commands.command(({ tr, commands }) => {
    if (plain === "always" || inListItem(tr.selection.$from)) commands.clearNodes();
    const { $from, $to } = tr.selection;
    const range = $from.blockRange($to);
    const { schema } = tr.doc.type;
    const blocks = range ? tr.doc.slice(range.start, range.end).content : null;
    const match = blocks && nodeType(schema, "detailsContent").contentMatch.matchFragment(blocks);
    if (!range || !blocks || !match?.validEnd || !range.parent.canReplaceWith(range.startIndex, range.endIndex, nodeType(schema, "details"))) {
      // The paragraphs made above are dropped with the transaction.
      tr.setMeta("preventDispatch", true);
      return false;
    }
    const toggle = nodeType(schema, "details").create({ open: true }, [
      nodeType(schema, "detailsSummary").create(),
      nodeType(schema, "detailsContent").create(null, blocks),
    ]);
    tr.replaceWith(range.start, range.end, toggle);
    tr.setSelection(TextSelection.create(tr.doc, range.start + 2)).scrollIntoView();
    return true;
  });
}
