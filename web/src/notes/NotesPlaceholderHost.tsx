// The notes screen's interim content until the notes pages exist: the formatting bar and one
// editor bound to the book's synopsis note (made on the first change when the book has none).
// Loaded on demand, so the editor's code stays out of the start screen's script.
import type { Editor } from "@tiptap/core";
import { useState } from "react";
import type { BookDocument, Note } from "../book";
import { newId, nowIso } from "../book";
import { interfaceText } from "../text";
import { NotesEditor } from "./NotesEditor";
import { NotesToolbar } from "./NotesToolbar";

const texts = interfaceText.ui.notes;

/** The book with the body of note `id` set (and the note made, as the synopsis, when missing). */
export function withNoteBody(book: BookDocument, id: string, body: string, now = nowIso()): BookDocument {
  const notes = Array.isArray(book.notes) ? book.notes : [];
  if (notes.some((note) => note.id === id)) {
    return { ...book, notes: notes.map((note) => (note.id === id ? { ...note, body, updatedAt: now } : note)) };
  }
  const note: Note = {
    id,
    createdAt: now,
    updatedAt: now,
    kind: "synopsis",
    title: texts.sections.synopsis,
    body,
    position: 0,
    open: true,
    linkedCardId: null,
  };
  return { ...book, notes: [...notes, note] };
}

interface NotesPlaceholderHostProps {
  book: BookDocument;
  editBook(change: (current: BookDocument) => BookDocument): void;
}

export default function NotesPlaceholderHost({ book, editBook }: NotesPlaceholderHostProps) {
  const [note] = useState(() => (Array.isArray(book.notes) ? book.notes : []).find((candidate) => candidate.kind === "synopsis"));
  const [noteId] = useState(() => note?.id ?? newId());
  const [editor, setEditor] = useState<Editor | null>(null);
  return (
    <div className="notes-interim">
      <NotesToolbar editor={editor} />
      <div className="notes-interim-page">
        <NotesEditor
          key={noteId}
          html={typeof note?.body === "string" ? note.body : ""}
          label={note?.title ?? texts.sections.synopsis}
          placeholder={texts.placeholders.synopsis}
          onChange={(html) => editBook((current) => withNoteBody(current, noteId, html))}
          onReady={(ready) => setEditor((current) => (current && !current.isDestroyed ? current : ready))}
          onFocus={setEditor}
        />
      </div>
    </div>
  );
}
