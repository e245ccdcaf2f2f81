// How the cost of one typed character, and of writing the note's HTML, grows with the note:
// a note of 50 paragraphs beside one of 5,000, under jsdom (bench/typing.mjs types real keys into
// a note of 5,000 paragraphs in the program's web view). Run: npx vitest bench --run src/notes/editor/notesEditor.bench.ts
import { bench, describe } from "vitest";
import { TextSelection } from "@tiptap/pm/state";
import { makeEditor } from "../../../test/support/testEditor";
import { noteHtml } from "./noteHtml";

const paragraph = (index: number) => `<p>Line ${index}: the <strong>harbour</strong> smelled of tar and <em>old rope</em>, and nobody said why.</p>`;

for (const size of [50, 5_000]) {
  const html = Array.from({ length: size }, (_, index) => paragraph(index)).join("");
  const editor = makeEditor(html);
  // The caret in the middle of the note, as when someone types there.
  let middle = 0;
  editor.state.doc.forEach((node, offset, index) => {
    if (index === Math.floor(size / 2)) middle = offset + 1 + node.content.size;
  });
  editor.view.dispatch(editor.state.tr.setSelection(TextSelection.create(editor.state.doc, middle)));

  describe(`a note of ${size} paragraphs`, () => {
    bench("apply one typed character", () => {
      editor.view.dispatch(editor.state.tr.insertText("x"));
    });
    // What every keystroke reports: only the changed block is written again.
    bench("apply one typed character and write the note's HTML", () => {
      editor.view.dispatch(editor.state.tr.insertText("x"));
      noteHtml(editor);
    });
    // The whole note written from nothing (the toolkit's own serialisation; the same text).
    bench("write the whole note's HTML from scratch", () => {
      editor.getHTML();
    });
  });
}
