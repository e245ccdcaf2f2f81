// What the notes page does to a note's editor from outside it: fill the outline from a template,
// and start a new dated entry in the thoughts.

import type { Editor } from "@tiptap/core";
import { setNoteContent } from "./editor/noteHtml";
import { isEmptyHtml } from "./templates";

/**
 * Puts a template into the outline: in place of an outline without text (caret at the start),
 * else after everything in it (caret at the end, scrolled into view).
 */
export function addTemplate(editor: Editor, html: string): void {
  if (editor.isDestroyed) return;
  if (isEmptyHtml(editor.getHTML())) {
    setNoteContent(editor, html);
    editor.commands.focus("start");
  } else {
    editor.chain().insertContentAt(editor.state.doc.content.size, html).focus("end").scrollIntoView().run();
  }
}

/** The position inside the first line of the first toggle body, or null when there is none. */
function firstToggleLine(editor: Editor): number | null {
  let found: number | null = null;
  editor.state.doc.descendants((node, pos) => {
    if (found !== null) return false;
    if (node.type.name !== "detailsContent") return true;
    found = pos + 2;
    return false;
  });
  return found;
}

/**
 * Puts an entry toggle first in the thoughts (in place of thoughts without text) and the caret
 * into the entry's body.
 */
export function addEntry(editor: Editor, html: string): void {
  if (editor.isDestroyed) return;
  if (isEmptyHtml(editor.getHTML())) setNoteContent(editor, html);
  else editor.commands.insertContentAt(0, html);
  const line = firstToggleLine(editor);
  if (line === null) editor.commands.focus("start");
  else editor.commands.focus(line);
}
