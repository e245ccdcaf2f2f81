// Enter around toggles: leaving a toggle's body from its empty last lines (`toggleExit`), and the
// next toggle from a closed toggle's title (`toggleNext`), the way Enter starts the next line.
import { Extension } from "@tiptap/core";
import { dispatching, nodeType } from "./schemaTypes";
import { Plugin, PluginKey, TextSelection } from "@tiptap/pm/state";
import type { EditorState, Transaction } from "@tiptap/pm/state";

const isEmptyParagraph = (node: { type: { name: string }; content: { size: number } }) =>
  node.type.name === "paragraph" && node.content.size === 0;

/**
 * Enter in an empty line of a toggle's body that is not its first line and after which only empty
 * lines follow: those lines go, and the caret continues in a new paragraph below the toggle.
 */
export function exitToggleBody(state: EditorState): Transaction | null {
  const { selection } = state;
  const { $from } = selection;
  if (!selection.empty || $from.depth < 2) return null;
  const body = $from.node(-1);
  if (!isEmptyParagraph($from.parent) || body.type.name !== "detailsContent") return null;
  const index = $from.index(-1);
  if (index === 0) return null;
  for (let i = index; i < body.childCount; i++) if (!isEmptyParagraph(body.child(i))) return null;
  const tr = state.tr.delete($from.before(), $from.end(-1));
  const after = tr.mapping.map($from.after(-2));
  tr.insert(after, nodeType(state.schema, "paragraph").create());
  tr.setSelection(TextSelection.create(tr.doc, after + 1)).scrollIntoView();
  return tr;
}

/**
 * Enter in a closed toggle's title: an empty toggle with nothing in its body becomes an empty
 * paragraph; otherwise the title's text after the selection starts a new closed toggle below.
 */
export function nextToggle(state: EditorState): Transaction | null {
  const { $from, $to } = state.selection;
  if ($from.parent.type.name !== "detailsSummary" || !$from.sameParent($to)) return null;
  const toggle = $from.node(-1);
  if (toggle.attrs.open) return null;
  const { schema } = state;
  const togglePos = $from.before(-1);
  if ($from.parent.content.size === 0 && toggle.child(1).textContent.trim() === "") {
    const tr = state.tr.replaceWith(togglePos, togglePos + toggle.nodeSize, nodeType(schema, "paragraph").create());
    tr.setSelection(TextSelection.create(tr.doc, togglePos + 1)).scrollIntoView();
    return tr;
  }
  const tail = $to.parent.content.cut($to.parentOffset);
  const tr = state.tr.delete($from.pos, $from.end());
  const after = tr.mapping.map(togglePos + toggle.nodeSize);
  const next = nodeType(schema, "details").create({ ...toggle.attrs, open: false }, [
    nodeType(schema, "detailsSummary").create(null, tail),
    nodeType(schema, "detailsContent").create(null, nodeType(schema, "paragraph").create()),
  ]);
  tr.insert(after, next);
  tr.setSelection(TextSelection.create(tr.doc, after + 2)).scrollIntoView();
  return tr;
}

export const toggleExit = Extension.create({
  name: "toggleExit",
  priority: 1100,
  addKeyboardShortcuts() {
    return { Enter: dispatching(exitToggleBody) };
  },
});

export const toggleNext = Extension.create({
  name: "toggleNext",
  priority: 1100,
  addKeyboardShortcuts() {
    return { Enter: dispatching(nextToggle) };
  },
  addProseMirrorPlugins() {
    // An empty title is hard to hit, its placeholder being drawn over it: a press on it puts the
    // caret there.
    return [
      new Plugin({
        key: new PluginKey("toggleNextClick"),
        props: {
          handleDOMEvents: {
            mousedown(view, event) {
              if (event.button !== 0 || !(event.target instanceof Element)) return false;
              const title = event.target.closest("summary");
              if (!title || !view.dom.contains(title)) return false;
              let pos: number;
              try {
                pos = view.posAtDOM(title, 0);
              } catch {
                return false;
              }
              const $pos = view.state.doc.resolve(pos);
              if ($pos.parent.type.name !== "detailsSummary" || $pos.parent.textContent !== "") return false;
              event.preventDefault();
              view.dispatch(view.state.tr.setSelection(TextSelection.create(view.state.doc, $pos.start())));
              view.focus();
              return true;
            },
          },
        },
      }),
    ];
  },
});
