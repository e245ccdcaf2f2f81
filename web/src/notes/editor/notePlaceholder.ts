// Placeholders of empty lines: every empty text block gets the class `is-empty` (and
// `is-editor-empty` while the whole note is empty) and, where it has one, its placeholder text in
// `data-placeholder`, which the style sheet draws before the caret.
import { Extension } from "@tiptap/core";
import type { Node as PMNode } from "@tiptap/pm/model";
import { Plugin, PluginKey } from "@tiptap/pm/state";
import type { EditorState } from "@tiptap/pm/state";
import { Decoration, DecorationSet } from "@tiptap/pm/view";
import { interfaceText } from "../../text";

export interface PlaceholderOptions {
  placeholder: string;
}

/** True when the document holds text other than white space. */
export function hasText(doc: PMNode): boolean {
  let found = false;
  doc.descendants((node) => {
    if (found) return false;
    if (node.isText && node.text!.trim() !== "") found = true;
    return !found;
  });
  return found;
}

/** The placeholder text of the empty text block `node` at `pos`, or "" for none. */
export function placeholderFor(
  node: PMNode,
  pos: number,
  context: { state: EditorState; focused: boolean; docHasText: boolean; placeholder: string },
): string {
  if (node.type.name === "detailsSummary") return interfaceText.ui.notes.toggleTitle;
  if (node.type.name === "paragraph" && typeof node.attrs.hint === "string") return node.attrs.hint;
  if (node.type.name !== "paragraph") return "";
  const { $from } = context.state.selection;
  const holdsCaret = $from.depth > 0 && $from.before() === pos;
  if (!holdsCaret) return "";
  if (context.docHasText) return context.focused ? interfaceText.ui.notes.slashHint : "";
  return context.placeholder;
}

function decorate(state: EditorState, focused: boolean, placeholder: string): DecorationSet {
  const { doc } = state;
  const editorEmpty = doc.childCount === 1 && doc.firstChild!.isTextblock && doc.firstChild!.content.size === 0;
  const context = { state, focused, docHasText: hasText(doc), placeholder };
  const decorations: Decoration[] = [];
  doc.descendants((node, pos) => {
    if (!node.isTextblock) return true;
    if (node.content.size === 0) {
      const attrs: Record<string, string> = { class: editorEmpty ? "is-empty is-editor-empty" : "is-empty" };
      const text = placeholderFor(node, pos, context);
      if (text !== "") attrs["data-placeholder"] = text;
      decorations.push(Decoration.node(pos, pos + node.nodeSize, attrs));
    }
    return false;
  });
  return DecorationSet.create(doc, decorations);
}

interface PlaceholderState {
  focused: boolean;
  decorations: DecorationSet;
}

const placeholderKey = new PluginKey<PlaceholderState>("notePlaceholder");

export const notePlaceholder = Extension.create<PlaceholderOptions>({
  name: "notePlaceholder",
  addOptions() {
    return { placeholder: "" };
  },
  addProseMirrorPlugins() {
    const { placeholder } = this.options;
    return [
      new Plugin<PlaceholderState>({
        key: placeholderKey,
        state: {
          init: (_, state) => ({ focused: false, decorations: decorate(state, false, placeholder) }),
          apply(tr, previous, _old, state) {
            let focused = previous.focused;
            if (tr.getMeta("focus")) focused = true;
            if (tr.getMeta("blur")) focused = false;
            if (!tr.docChanged && !tr.selectionSet && focused === previous.focused) return previous;
            return { focused, decorations: decorate(state, focused, placeholder) };
          },
        },
        props: {
          decorations: (state) => placeholderKey.getState(state)?.decorations,
        },
      }),
    ];
  },
});
