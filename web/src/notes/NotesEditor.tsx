// NotesEditor: the rich-text editor of one note (or one outline template's body).
//
// Props:
//   html         the body to load, read once when the editor is created ("" for an empty note);
//                a later change is not loaded: key the component by the note's id to load another
//   placeholder  text shown in the empty note's current line
//   label        accessible name of the editing area; follows the prop
//   onChange     (html) after every change of the document, with the body's HTML ("" when empty);
//                changes of the selection alone do not call it
//   settleMs     with it, the changes are reported together once the note has been left alone
//                that long: while the user types on, no key writes the note's HTML. They are
//                reported at once when the editing area loses the focus, when the component goes,
//                and whenever the book's held edits are written (before every save: see heldEdits)
//   onFocus      (editor) whenever the editing area gains the focus
//   autoFocus    take the focus, caret at the end, as soon as the editor exists
//   onReady      (editor) once, when the editor exists
//
// The HTML it reads and writes is stored data (a note's body): its elements and attributes are fixed
// by the schema in editorExtensions.ts. Give the editor to a NotesToolbar through onFocus/onReady.
import type { Editor } from "@tiptap/core";
import { EditorContent, useEditor } from "@tiptap/react";
import { useEffect, useId, useRef, useState } from "react";
import { useNotebookSession } from "../book/sessionContext";
import { interfaceText } from "../text";
import { BlockDragHandle } from "./BlockDragHandle";
import { ToggleChevrons } from "./ToggleChevrons";
import { notesExtensions } from "./editor/editorExtensions";
import { NOTE_PARSE_OPTIONS, noteHtml } from "./editor/noteHtml";
import "./notesEditor.css";
import { useLatest } from "../widgets/useLatest";

export interface NotesEditorProps {
  html: string;
  placeholder?: string;
  label: string;
  onChange?: (html: string) => void;
  settleMs?: number;
  onFocus?: (editor: Editor) => void;
  autoFocus?: boolean;
  onReady?: (editor: Editor) => void;
}

export function NotesEditor({ html, placeholder = "", label, onChange, settleMs, onFocus, autoFocus = false, onReady }: NotesEditorProps) {
  const handlers = useLatest({ onChange, onFocus, onReady, settleMs });
  const { held } = useNotebookSession();
  const [report] = useState(() => held.report());
  const [wrap, setWrap] = useState<HTMLDivElement | null>(null);
  // Built once: the editor is made once per mounted component. Its options stay the same objects
  // from one drawing to the next (the body is read once), so drawing the component again, as every
  // key typed in the note does, never hands the editor new options to apply to the whole note.
  const [extensions] = useState(() => notesExtensions({ placeholder }));
  const [content] = useState(html);
  // The editing area's description names its keys: Tab stays in the note, and the way out.
  const keysHintId = useId();
  const [editorProps] = useState(() => ({
    attributes: { class: "note-text", "aria-label": label, "aria-describedby": keysHintId, spellcheck: "true" },
  }));

  const editor = useEditor({
    extensions,
    content,
    parseOptions: NOTE_PARSE_OPTIONS,
    immediatelyRender: true,
    shouldRerenderOnTransaction: false,
    autofocus: autoFocus ? "end" : false,
    editorProps,
    onUpdate: ({ editor: current }) => {
      const { settleMs: after, onChange: tell } = handlers.current;
      if (after === undefined) tell?.(noteHtml(current));
      else report.hold(() => handlers.current.onChange?.(noteHtml(current)), after);
    },
    onFocus: ({ editor: current }) => handlers.current.onFocus?.(current),
    onBlur: () => report.write(),
  });
  // The change held back is reported before the component goes (the editor still holds it then).
  useEffect(() => () => report.write(), [report]);

  // The name may change while the editor lives (the template dialog names its editor after the
  // typed name); the attributes above are only those the editor is created with.
  useEffect(() => {
    if (editor && !editor.isDestroyed) editor.view.dom.setAttribute("aria-label", label);
  }, [editor, label]);

  const announced = useRef<Editor | null>(null);
  useEffect(() => {
    if (!editor || announced.current === editor) return;
    announced.current = editor;
    handlers.current.onReady?.(editor);
  }, [editor, handlers]);

  return (
    <div className="note-editor-wrap" ref={setWrap}>
      <EditorContent editor={editor} className="note-editor" />
      <span id={keysHintId} hidden>
        {interfaceText.ui.notes.keysHint}
      </span>
      {editor && wrap && <ToggleChevrons editor={editor} wrap={wrap} />}
      {editor && wrap && <BlockDragHandle editor={editor} wrap={wrap} />}
    </div>
  );
}
