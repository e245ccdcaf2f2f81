// Node kinds of the notes schema by name, for code that builds nodes.
import type { NodeType, Schema } from "@tiptap/pm/model";

export function nodeType(schema: Schema, name: string): NodeType {
  const type = schema.nodes[name];
  if (!type) throw new Error(`the notes schema has no ${name}`);
  return type;
}
