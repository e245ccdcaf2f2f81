// Small helpers of the notes editor's own behaviours: node kinds by name, key commands.
import type { KeyboardShortcutCommand } from "@tiptap/core";
import type { NodeType, Schema } from "@tiptap/pm/model";
import type { EditorState, Transaction } from "@tiptap/pm/state";

export function nodeType(schema: Schema, name: string): NodeType {
  const type = schema.nodes[name];
  if (!type) throw new Error(`the notes schema has no ${name}`);
  return type;
}

/** A key command that applies the transaction `build` gives, or leaves the key to others. */
export function dispatching(build: (state: EditorState) => Transaction | null): KeyboardShortcutCommand {
  return ({ editor }) => {
    const tr = build(editor.state);
    if (!tr) return false;
    editor.view.dispatch(tr);
    return true;
  };
}
