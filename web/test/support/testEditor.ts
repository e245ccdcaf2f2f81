// An editor of the notes schema for tests, mounted in the test document, reading HTML as NotesEditor does.
import { Editor } from "@tiptap/core";
import { TextSelection } from "@tiptap/pm/state";
import { afterAll, expect, onTestFinished } from "vitest";
import { notesExtensions } from "../../src/notes/editor/editorExtensions";
import { NOTE_PARSE_OPTIONS } from "../../src/notes/editor/noteHtml";

/**
 * The editor goes with what made it: a test when one runs, else the file. An editor left alive
 * keeps its view's timers running past the test.
 */
export function makeEditor(html: string, placeholder = ""): Editor {
  const element = document.createElement("div");
  document.body.append(element);
  const editor = new Editor({ element, extensions: notesExtensions({ placeholder }), content: html, parseOptions: NOTE_PARSE_OPTIONS });
  const remove = () => {
    editor.destroy();
    element.remove();
  };
  if (expect.getState().currentTestName === undefined) afterAll(remove);
  else onTestFinished(remove);
  return editor;
}

/** Puts the caret at the first occurrence of `marker` in the document's text (marker excluded). */
export function caretAt(editor: Editor, marker: string, offset = 0): void {
  let found: number | null = null;
  editor.state.doc.descendants((node, pos) => {
    if (found !== null) return false;
    if (node.isText && node.text!.includes(marker)) found = pos + node.text!.indexOf(marker) + offset;
    return true;
  });
  if (found === null) throw new Error(`no ${marker} in the document`);
  editor.view.dispatch(editor.state.tr.setSelection(TextSelection.create(editor.state.doc, found)));
}

/** Sends a key to the editor's key handlers, as the keyboard would. */
export function press(editor: Editor, key: string, modifiers: Partial<Record<"altKey" | "shiftKey" | "ctrlKey", boolean>> = {}): boolean {
  const event = new KeyboardEvent("keydown", { key, bubbles: true, cancelable: true, ...modifiers });
  let handled = false;
  editor.view.someProp("handleKeyDown", (handler) => {
    handled = handler(editor.view, event) || handled;
    return handled;
  });
  return handled;
}

/** Types the text one character at a time, through the typed-input rules, as the keyboard would. */
export function typeText(editor: Editor, text: string): void {
  for (const char of text) {
    const { from, to } = editor.state.selection;
    const insert = () => editor.state.tr.insertText(char, from, to);
    let handled = false;
    editor.view.someProp("handleTextInput", (handler) => (handled = handler(editor.view, from, to, char, insert) === true));
    if (!handled) editor.view.dispatch(insert());
  }
}
