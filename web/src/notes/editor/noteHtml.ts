// A note's HTML as stored: the serialised blocks one after another, by the browser's rules for
// inner HTML, with a document of one empty paragraph as "", and the way it is read back. Every change of a note reports its
// HTML, so each top-level block's text is kept with the block: blocks are immutable and shared
// between a document and the next, and a keystroke then writes one block again, not the whole note.
import type { Editor } from "@tiptap/core";
import { DOMSerializer } from "@tiptap/pm/model";
import type { Node as PMNode, ParseOptions, Schema } from "@tiptap/pm/model";

/** The serialisation of a document that is exactly one empty paragraph. */
export const EMPTY_NOTE_SERIALISED = "<p></p>";

interface Writer {
  serializer: DOMSerializer;
  written: WeakMap<PMNode, string>;
  container: HTMLElement;
}

const writers = new WeakMap<Schema, Writer>();

function writerFor(schema: Schema): Writer {
  let writer = writers.get(schema);
  if (!writer) {
    const scratch = document.implementation.createHTMLDocument("");
    writer = { serializer: DOMSerializer.fromSchema(schema), written: new WeakMap(), container: scratch.createElement("div") };
    writers.set(schema, writer);
  }
  return writer;
}

/** The document's blocks as HTML, "" for the empty note. */
export function serialiseNote(doc: PMNode): string {
  const { serializer, written, container } = writerFor(doc.type.schema);
  let html = "";
  doc.forEach((block) => {
    let text = written.get(block);
    if (text === undefined) {
      container.replaceChildren(serializer.serializeNode(block, { document: container.ownerDocument }));
      text = container.innerHTML;
      written.set(block, text);
    }
    html += text;
  });
  container.replaceChildren();
  return html === EMPTY_NOTE_SERIALISED ? "" : html;
}

export function noteHtml(editor: Editor): string {
  return serialiseNote(editor.state.doc);
}

/**
 * How a note's HTML is read, when an editor is made and whenever HTML is put into one: every
 * space, tab and no-break space of its text exactly as written. (The editor never writes a line
 * feed inside text: a line break is a `br`; white space between blocks is no text and is left out.)
 */
export const NOTE_PARSE_OPTIONS: ParseOptions = { preserveWhitespace: true };

/** Replaces the editor's whole content by the HTML, read as a stored note is read; reports the change. */
export function setNoteContent(editor: Editor, html: string): void {
  editor.commands.setContent(html, { emitUpdate: true, parseOptions: NOTE_PARSE_OPTIONS });
}
