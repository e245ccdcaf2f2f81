// What the pages can show of a stored document. A notebook file may hold, where a card, a mood
// picture or a note should be, null, a number, a text or a record without a text id, a second
// member under an id already taken, a part that is not a list at all, or a story whose steps are
// not texts. The pages are given the readable document instead: the members they can show, in
// their order. What they cannot show stays in the stored document, where every edit keeps it, so
// the file keeps it too; the moves the pages ask for by position are carried over to the stored
// list by `moveShown`.

import { reorder } from "./cards";
import { emptyStory, type BookDocument, type Story } from "./document";
import { isRecord, numberOf, textOf, textOrNull, type JsonRecord } from "./stored";

const LISTS = ["cast", "world", "mood", "notes"] as const;

/** True for a member the pages can show: a record with a text id. */
function hasTextId(member: unknown): member is JsonRecord & { id: string } {
  return isRecord(member) && typeof member.id === "string";
}

/** What a member must hold besides a text id for the pages to show it: a mood picture its picture. */
export type Shows = (member: JsonRecord) => boolean;
const ANY: Shows = () => true;
export const showsMoodPicture: Shows = (member) => typeof member.image === "string";

/**
 * The index in the stored list of each member the pages show, in order: the records with a text
 * id (that pass `shows`), the first of each id (a second member under the same id is left where
 * it is, unseen).
 */
export function shownIndexes(list: unknown, shows: Shows = ANY): number[] {
  if (!Array.isArray(list)) return [];
  const seen = new Set<string>();
  const indexes: number[] = [];
  list.forEach((member: unknown, index) => {
    if (!hasTextId(member) || !shows(member) || seen.has(member.id)) return;
    seen.add(member.id);
    indexes.push(index);
  });
  return indexes;
}

/** The members of a stored list the pages show; the very list when they are all of it. */
export function shownMembers<T>(list: unknown, shows: Shows = ANY): T[] {
  if (!Array.isArray(list)) return [];
  const indexes = shownIndexes(list, shows);
  return indexes.length === list.length ? (list as T[]) : indexes.map((index) => list[index] as T);
}

/**
 * The stored list with the shown member at `from` moved to where the shown member at `to` is
 * (positions as the pages count them, among the shown members); what the pages do not show
 * stays in the list. Positions out of range leave the order as it was.
 */
export function moveShown<T>(list: readonly T[], from: number, to: number, shows: Shows = ANY): T[] {
  const indexes = shownIndexes(list, shows);
  const at = (i: number) => (Number.isInteger(i) ? (indexes[i] ?? -1) : -1);
  return reorder(Array.isArray(list) ? list : [], at(from), at(to), shows);
}

/**
 * The story as the pages read it: its three steps as texts (a step stored as anything else reads
 * empty), its other keys as stored. A story that is not a record reads as the empty story.
 */
export function shownStory(story: unknown): Story {
  if (!isRecord(story)) return emptyStory();
  const steps = { sentence: textOf(story.sentence), twoSentences: textOf(story.twoSentences), paragraph: textOf(story.paragraph) };
  if (steps.sentence === story.sentence && steps.twoSentences === story.twoSentences && steps.paragraph === story.paragraph) {
    return story as Story;
  }
  return { ...emptyStory(), ...story, ...steps };
}

/**
 * The document as the pages are given it: each list with only the members they can show, the
 * story readable. The very document when it is readable as it stands (so nothing is made anew for
 * a well-formed book); otherwise a new one whose unchanged parts are the stored ones.
 */
export function readableBook(doc: BookDocument): BookDocument {
  const parts: Partial<Record<string, unknown>> = {};
  const scalars: [string, unknown][] = [
    ["wipNumber", numberOf(doc.wipNumber, 1)],
    ["workingTitle", textOf(doc.workingTitle)],
    ["author", textOf(doc.author)],
    ["binderStyle", textOf(doc.binderStyle)],
    ["vowlet", textOrNull(doc.vowlet)],
    ["vowletScreenSeen", doc.vowletScreenSeen === true],
    ["selectedCastId", textOrNull(doc.selectedCastId)],
    ["selectedPlaceId", textOrNull(doc.selectedPlaceId)],
  ];
  for (const [key, value] of scalars) if (value !== doc[key]) parts[key] = value;
  for (const key of LISTS) {
    const shown = shownMembers(doc[key], key === "mood" ? showsMoodPicture : ANY);
    if (shown !== doc[key]) parts[key] = shown;
  }
  const story = shownStory(doc.story);
  if (story !== doc.story) parts.story = story;
  const playlist = doc.playlist as unknown;
  if (!isRecord(playlist) || typeof playlist.url !== "string" || typeof playlist.label !== "string") {
    parts.playlist = { url: isRecord(playlist) ? textOf(playlist.url) : "", label: isRecord(playlist) ? textOf(playlist.label) : "" };
  }
  return Object.keys(parts).length === 0 ? doc : { ...doc, ...parts };
}

/**
 * The stored document with one member of a list (the first with that id, the one the pages show)
 * replaced by `change` of it; every other member as stored. A list that is not a list is left
 * as it is.
 */
export function changeMember<K extends (typeof LISTS)[number]>(
  doc: BookDocument,
  key: K,
  id: string,
  change: (member: BookDocument[K][number]) => BookDocument[K][number],
): BookDocument {
  const list = doc[key] as unknown;
  if (!Array.isArray(list)) return doc;
  const index = list.findIndex((member: unknown) => hasTextId(member) && member.id === id);
  if (index < 0) return doc;
  const next = [...list];
  next[index] = change(list[index]);
  return { ...doc, [key]: next };
}
