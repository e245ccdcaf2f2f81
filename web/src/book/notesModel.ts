// The notes of a book: the six section notes, the card notes of cast members and places, the
// normalisation the App runs before the notes page shows, and the small functions of notes and
// their dated entries. Pure: nothing here changes its input.

import type { BookDocument, Note, NoteKind } from "./document";
import { newId, nowIso } from "./ids";
import { shownMembers } from "./readable";
import { textOf } from "./stored";
import { collapseSpace, trimSpace } from "./text";
import { interfaceText } from "../text";

/** The kinds that have one note each and a section of their own on the notes page. */
export type SectionKind = "synopsis" | "outline" | "characters" | "setting" | "open_questions" | "thoughts";

/** The kinds of notes that belong to a card. */
export type CardNoteKind = "character" | "place";

/** The sections in navigation order. */
export const NOTE_SECTIONS: readonly SectionKind[] = ["synopsis", "outline", "characters", "setting", "open_questions", "thoughts"];

/** The body of a new open-questions note: one unchecked, empty checklist item. */
export const EMPTY_CHECKLIST_HTML = '<ul data-type="taskList"><li data-type="taskItem" data-checked="false"><p></p></li></ul>';

/** The text with "&", "<", ">" and the double quote written as entities (the ampersand first). */
export function escapeHtml(text: string): string {
  return text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;").replace(/"/g, "&quot;");
}

/** A new note: fresh id, both times now, position 0. */
export function newNote(kind: NoteKind, title: string, body = "", open = false, linkedCardId: string | null = null): Note {
  const now = nowIso();
  return { id: newId(), createdAt: now, updatedAt: now, kind, title, body, position: 0, open, linkedCardId };
}

/** The first note linked to the card of that id, or undefined. */
export function cardNoteFor(doc: BookDocument, cardId: string): Note | undefined {
  return shownMembers<Note>(doc.notes).find((note) => note.linkedCardId === cardId);
}

function cardsOf(doc: BookDocument, kind: CardNoteKind): readonly { id: string }[] {
  return kind === "character" ? doc.cast : doc.world;
}

/**
 * The notes of a card kind in the order of their cards (cast or world); notes without a card, or
 * whose card is gone, after all others. Ties go by creation, oldest first.
 */
export function cardNotesInOrder(doc: BookDocument, kind: CardNoteKind): Note[] {
  const index = new Map(cardsOf(doc, kind).map((card, i) => [card.id, i]));
  const rank = (note: Note) => (note.linkedCardId !== null && index.has(note.linkedCardId) ? index.get(note.linkedCardId)! : Infinity);
  return doc.notes
    .filter((note) => note.kind === kind)
    .map((note) => ({ note, rank: rank(note), created: textOf(note.createdAt) }))
    .sort((a, b) => (a.rank !== b.rank ? (a.rank < b.rank ? -1 : 1) : a.created < b.created ? -1 : a.created > b.created ? 1 : 0))
    .map(({ note }) => note);
}

const two = (n: number) => String(n).padStart(2, "0");

/** The date as MM/DD/YYYY in local time. */
export function entryDate(date: Date = new Date()): string {
  return `${two(date.getMonth() + 1)}/${two(date.getDate())}/${String(date.getFullYear()).padStart(4, "0")}`;
}

const SHORT_MONTHS = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"] as const;

/** The US English short date of month and day in local time ("Mar 5"), whatever the language. */
export function shortDate(date: Date = new Date()): string {
  return `${SHORT_MONTHS[date.getMonth()]} ${date.getDate()}`;
}

/** The HTML of one toggle: its title escaped, its body (an empty line when empty). */
export function toggleHtml(title: string, body = "", open = true): string {
  return `<details${open ? " open" : ""}><summary>${escapeHtml(title)}</summary><div data-type="detailsContent">${
    body === "" ? "<p></p>" : body
  }</div></details>`;
}

/** The plain text of note HTML as the synopsis check compares it. */
function plainTextOf(html: string): string {
  const text = html.replace(/<[^>]*>/g, " ").replace(/&amp;/g, "&").replace(/&lt;/g, "<").replace(/&gt;/g, ">");
  return collapseSpace(text);
}

function byNewest(a: Note, b: Note): number {
  const x = textOf(a.createdAt);
  const y = textOf(b.createdAt);
  return x < y ? 1 : x > y ? -1 : 0;
}

/**
 * The document with every section note present, legacy entries folded into the thoughts, a
 * synopsis that only repeats the story's paragraph emptied, and one note per cast member and
 * place titled with the card's name (a note whose card's name is not text keeps its stored title).
 * Returns the very same document when nothing had to change, so that showing the notes of a book
 * in order does not count as an edit. Only the notes and cards the pages can show take part (see
 * `readable`); whatever else the notes hold stays where it is, and notes stored as something other
 * than a list are left as they are.
 */
export function normalizeNotes(doc: BookDocument): BookDocument {
  if (!Array.isArray(doc.notes)) return doc;
  const shown = new Set<unknown>(shownMembers(doc.notes));
  const isShown = (note: Note) => shown.has(note);
  const made = (note: Note) => {
    shown.add(note);
    return note;
  };
  let notes: Note[] = [...doc.notes];
  let changed = false;
  const sectionNames = interfaceText.ui.notes.sections;

  for (const kind of NOTE_SECTIONS) {
    if (notes.some((note) => isShown(note) && note.kind === kind)) continue;
    notes.push(made(newNote(kind, sectionNames[kind], kind === "open_questions" ? EMPTY_CHECKLIST_HTML : "", kind === "synopsis")));
    changed = true;
  }

  const entries = notes.filter((note) => isShown(note) && note.kind === "entry");
  if (entries.length > 0) {
    const folded = [...entries]
      .sort(byNewest)
      .map((entry) => toggleHtml(textOf(entry.title), textOf(entry.body), entry.open === true))
      .join("");
    let done = false;
    notes = notes
      .filter((note) => !isShown(note) || note.kind !== "entry")
      .map((note) => {
        if (done || !isShown(note) || note.kind !== "thoughts") return note;
        done = true;
        return made({ ...note, body: folded + textOf(note.body), updatedAt: nowIso() });
      });
    changed = true;
  }

  const paragraph = collapseSpace(textOf(doc.story?.paragraph));
  if (paragraph !== "") {
    notes = notes.map((note) => {
      if (!isShown(note) || note.kind !== "synopsis") return note;
      const body = textOf(note.body);
      if (trimSpace(body) === "" || plainTextOf(body) !== paragraph) return note;
      changed = true;
      return made({ ...note, body: "" });
    });
  }

  const cardKinds: [CardNoteKind, readonly { id: string; name?: unknown }[]][] = [
    ["character", shownMembers(doc.cast)],
    ["place", shownMembers(doc.world)],
  ];
  for (const [kind, cards] of cardKinds) {
    for (const card of cards) {
      const name = trimSpace(textOf(card.name));
      const at = notes.findIndex((note) => isShown(note) && note.kind === kind && note.linkedCardId === card.id);
      if (at < 0) {
        notes.push(made(newNote(kind, name, "", false, card.id)));
        changed = true;
      } else if (typeof card.name === "string" && notes[at]!.title !== name) {
        // A name the pages cannot read as text gives no title: the stored one stays as it is.
        notes[at] = made({ ...notes[at]!, title: name });
        changed = true;
      }
    }
  }

  return changed ? { ...doc, notes } : doc;
}
