// A note's HTML as stored: the serialised blocks, with a document of one empty paragraph as "".
import type { Editor } from "@tiptap/core";

/** The serialisation of a document that is exactly one empty paragraph. */
export const EMPTY_NOTE_SERIALISED = "<p></p>";

export function noteHtml(editor: Editor): string {
  const html = editor.getHTML();
  return html === EMPTY_NOTE_SERIALISED ? "" : html;
}
