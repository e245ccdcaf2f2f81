// The notes screen: the notes page with the App's edits of the book behind its handlers. The page
// carries the notes editor, so its code is loaded when the notes are first shown.

import { lazy, Suspense, useRef } from "react";
import { deleteNote, newId } from "../book";
import { addCardWithNote, moveCard, updateNote } from "../notes/notesEdits";
import { useDisplayImages } from "../pictures/displayImages";
import { updateCard, withPicture } from "./bookEdits";
import { BUILT_PAGES, PAGE_SCREENS } from "./screens";
import type { ScreenProps } from "./ScreenView";

const NotesPage = lazy(() => import("../notes/NotesPage").then((module) => ({ default: module.NotesPage })));

export function NotesScreen({ book, editBook, flow }: ScreenProps) {
  const images = useDisplayImages(book.images);
  // The document as last shown, for the one edit whose result the page needs at once.
  const shown = useRef(book);
  shown.current = book;

  return (
    <Suspense fallback={null}>
      <NotesPage
        draft={book}
        images={images}
        onChangeNote={(id, fields) => editBook((current) => updateNote(current, id, fields))}
        onDeleteNote={(id) => editBook((current) => deleteNote(current, id))}
        onChangeCast={(id, fields) => editBook((current) => updateCard(current, "cast", id, fields))}
        onChangePlace={(id, fields) => editBook((current) => updateCard(current, "world", id, fields))}
        onChangeParagraph={(paragraph) => editBook((current) => ({ ...current, story: { ...current.story, paragraph } }))}
        onAddImage={(dataUrl) => {
          const pictureId = newId();
          editBook((current) => withPicture(current, pictureId, dataUrl));
          return pictureId;
        }}
        onAddCard={(kind) => {
          const [next, noteId] = addCardWithNote(shown.current, kind);
          shown.current = next;
          editBook(next);
          return noteId;
        }}
        onMoveCard={(kind, from, to) => editBook((current) => moveCard(current, kind, from, to))}
        onTab={(page) => flow.showScreen(PAGE_SCREENS[page] ?? "notes")}
        builtPages={BUILT_PAGES}
        onDone={() => flow.showScreen("board")}
      />
    </Suspense>
  );
}
