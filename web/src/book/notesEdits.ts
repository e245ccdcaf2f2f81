// The App's edits of the open book that the notes page asks for. Each returns a new document and
// leaves its input as it was.

import type { BookDocument, Note } from "./document";
import { addCastMember, appendPlace } from "./bookEdits";
import { cardNoteFor, normalizeNotes, type CardNoteKind } from "./notesModel";
import { changeMember, moveShown } from "./readable";

/** The note of that id (the one the pages show) with `fields` laid over it. */
export function updateNote(doc: BookDocument, id: string, fields: Partial<Note>): BookDocument {
  return changeMember(doc, "notes", id, (note) => ({ ...note, ...fields }));
}

/**
 * A new cast member (`character`) or place appended and selected, the notes normalised so that
 * it has its note, and that note open; with the note's id.
 */
export function addCardWithNote(doc: BookDocument, kind: CardNoteKind): [BookDocument, string] {
  const [added, card] = kind === "character" ? addCastMember(doc) : appendPlace(doc);
  const normal = normalizeNotes(added);
  const note = cardNoteFor(normal, card.id);
  if (!note) return [normal, ""];
  return [updateNote(normal, note.id, { open: true }), note.id];
}

/**
 * The cast (`character`) or world list with one card moved from one index to another, the
 * indexes counted among the cards the pages show.
 */
export function moveCard(doc: BookDocument, kind: CardNoteKind, from: number, to: number): BookDocument {
  return kind === "character" ? { ...doc, cast: moveShown(doc.cast, from, to) } : { ...doc, world: moveShown(doc.world, from, to) };
}
