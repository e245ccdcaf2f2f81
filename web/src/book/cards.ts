// Cards (cast members and places) and mood pictures: constructors, list operations, deletion with
// their notes, and the helpers of the card grids, the board and the playlist.
import { fillTemplate } from "../text/fillTemplate";
import { interfaceText } from "../text/interfaceText";
import type { BookDocument, CastMember, MoodPicture, Note, Place } from "./document";
import { newId, nowIso } from "./ids";
import { isRecord, listOf, textOf } from "./stored";
import { trimSpace } from "./text";

/** A new cast member: fresh id, both times now, empty texts, no picture, position 0. */
export function newCastMember(): CastMember {
  const now = nowIso();
  return {
    id: newId(),
    createdAt: now,
    updatedAt: now,
    name: "",
    role: "",
    image: null,
    position: 0,
    playedBy: "",
    wantsMost: "",
    internalConflict: "",
    externalConflict: "",
  };
}

/** A new place: fresh id, both times now, empty texts, no picture, position 0. */
export function newPlace(): Place {
  const now = nowIso();
  return { id: newId(), createdAt: now, updatedAt: now, name: "", role: "", image: null, position: 0, description: "" };
}

/** A new mood picture showing the given picture id. */
export function newMoodPicture(image: string): MoodPicture {
  const now = nowIso();
  return { id: newId(), createdAt: now, updatedAt: now, image, caption: "", position: 0 };
}

/**
 * Every card, place or picture of the list (a record with a text id that passes `shows`) with
 * `position` = its index; anything else as stored.
 */
export function renumber<T>(list: readonly T[], shows: (item: Record<string, unknown>) => boolean = () => true): T[] {
  return list.map((item, index) =>
    isRecord(item) && typeof item.id === "string" && shows(item) ? ({ ...item, position: index } as T) : item,
  );
}

/**
 * The list with the element at `from` moved so that it ends up at `to`, every `position` set to
 * its index. Indexes outside the list leave the order as it was.
 */
export function reorder<T>(list: readonly T[], from: number, to: number, shows?: (item: Record<string, unknown>) => boolean): T[] {
  const copy = [...list];
  const inRange = (i: number) => Number.isInteger(i) && i >= 0 && i < copy.length;
  if (inRange(from) && inRange(to)) {
    const [moved] = copy.splice(from, 1);
    copy.splice(to, 0, moved as T);
  }
  return renumber(copy, shows);
}

function idOf(item: unknown): unknown {
  return isRecord(item) ? item.id : undefined;
}

/** The id of the first member with a text id (the first card the pages show), or null. */
function firstIdOf(list: readonly unknown[]): string | null {
  const id = list.map(idOf).find((candidate) => typeof candidate === "string");
  return typeof id === "string" ? id : null;
}

/**
 * The stored list without its first member of that id (the one the pages show), renumbered; a
 * second member stored under the same id, and whatever is not a card, stays. A stored value that
 * is not a list is kept as it is.
 */
function withoutFirst<T>(list: T, id: string): T {
  if (!Array.isArray(list)) return list;
  const at = list.findIndex((member: unknown) => idOf(member) === id);
  return renumber(at < 0 ? list : [...list.slice(0, at), ...list.slice(at + 1)]) as T;
}

/**
 * The document without the cast member or place of this id (both lists renumbered), with every
 * note linked to it removed; a selection of the removed card moves to the first remaining one.
 */
export function deleteCard(doc: BookDocument, cardId: string): BookDocument {
  const cast = withoutFirst(doc.cast, cardId);
  const world = withoutFirst(doc.world, cardId);
  const notes = Array.isArray(doc.notes) ? (doc.notes.filter((n: unknown) => !isRecord(n) || n.linkedCardId !== cardId) as Note[]) : doc.notes;
  return {
    ...doc,
    cast,
    selectedCastId: doc.selectedCastId === cardId ? firstIdOf(listOf(cast)) : doc.selectedCastId,
    world,
    selectedPlaceId: doc.selectedPlaceId === cardId ? firstIdOf(listOf(world)) : doc.selectedPlaceId,
    notes,
  };
}

/**
 * Deletes a card note: with its card (and every note of that card) when it has one, alone when
 * its card is gone. Notes of other kinds, and ids that name no note, leave the document as it is.
 */
export function deleteNote(doc: BookDocument, noteId: string): BookDocument {
  const note = listOf(doc.notes).find((n) => isRecord(n) && n.id === noteId);
  if (!isRecord(note) || (note.kind !== "character" && note.kind !== "place")) return doc;
  const card = note.linkedCardId;
  if (typeof card === "string" && card !== "") return deleteCard(doc, card);
  return { ...doc, notes: doc.notes.filter((n) => n !== note) };
}

/** True when a card counts for the board: its trimmed name is not empty or it has a picture. */
export function hasNameOrPicture(card: unknown): boolean {
  if (!isRecord(card)) return false;
  return trimSpace(textOf(card.name)) !== "" || typeof card.image === "string";
}

export interface Slot<T> {
  item: T;
  index: number;
}

/** The first `n` elements that pass the test, each with its index in the list. */
export function firstSlots<T>(list: readonly T[], test: (item: T) => boolean = () => true, n = 4): Slot<T>[] {
  const slots: Slot<T>[] = [];
  for (let index = 0; index < list.length && slots.length < n; index++) {
    const item = list[index] as T;
    if (test(item)) slots.push({ item, index });
  }
  return slots;
}

/**
 * The index of the element after which the board divider goes: that of the n-th element passing
 * the test, when any element follows it; else -1.
 */
export function boardNoteIndex<T>(list: readonly T[], test: (item: T) => boolean = () => true, n = 4): number {
  const slots = firstSlots(list, test, n);
  if (n < 1 || slots.length < n) return -1;
  const last = slots[n - 1]!.index;
  return last < list.length - 1 ? last : -1;
}

const MIX_NAME_MAX = 20;

/**
 * The playlist name shown when the mix has none: the template filled with the trimmed title when
 * that fits in 20 UTF-16 units, else the title alone when it fits, else the template's bare word.
 */
export function mixPlaceholder(workingTitle: unknown, template: string = interfaceText.playlist.label): string {
  const title = trimSpace(textOf(workingTitle));
  const filled = fillTemplate(template, { title });
  if (filled.length <= MIX_NAME_MAX) return filled;
  if (title.length <= MIX_NAME_MAX) return title;
  return trimSpace(fillTemplate(template, { title: "" }));
}
