// The App's edits of the open book that the pages ask for: adding and changing cards, adding and
// removing mood pictures, storing pictures. Each returns a new document and leaves its input as
// it was; removing a picture reference never takes the data URL out of `images` (the next save
// drops pictures nothing references from the file). What a list holds that the pages cannot show
// (see `readable`) stays where it is; a card or picture added to a part that is not a list at all
// makes it the list of what the user added.

import type { BookDocument, CastMember, MoodPicture, Place } from "./document";
import { newCastMember, newMoodPicture, newPlace, renumber } from "./cards";
import { newId, nowIso } from "./ids";
import { changeMember, shownIndexes, showsMoodPicture } from "./readable";
import { listOf } from "./stored";

/** The stored list with the members appended, each at its index. */
function appended<T>(list: readonly T[], members: readonly T[]): T[] {
  const stored = listOf(list) as T[];
  return [...stored, ...members.map((member, i) => ({ ...member, position: stored.length + i }))];
}

// A new cast member appended to `cast` (position = its index) and selected.
export function addCastMember(doc: BookDocument): [BookDocument, CastMember] {
  const cast = appended(doc.cast, [newCastMember()]);
  const member = cast.at(-1)!;
  return [{ ...doc, cast, selectedCastId: member.id }, member];
}

// A new place appended to `world` and selected.
export function appendPlace(doc: BookDocument): [BookDocument, Place] {
  const world = appended(doc.world, [newPlace()]);
  const place = world.at(-1)!;
  return [{ ...doc, world, selectedPlaceId: place.id }, place];
}

// The card of that id in `cast` or `world` with `fields` laid over it and `updatedAt` now.
export function updateCard<K extends "cast" | "world">(
  doc: BookDocument,
  list: K,
  id: string,
  fields: Partial<BookDocument[K][number]>,
): BookDocument {
  const updatedAt = nowIso();
  return changeMember(doc, list, id, (card) => ({ ...card, ...fields, updatedAt }));
}

// One mood picture per data URL, in order, each under a new picture id, appended to `mood`.
export function addMoodPictures(doc: BookDocument, dataUrls: readonly string[]): BookDocument {
  const images = { ...doc.images };
  const added: MoodPicture[] = dataUrls.map((dataUrl) => {
    const pictureId = newId();
    images[pictureId] = dataUrl;
    return newMoodPicture(pictureId);
  });
  return { ...doc, images, mood: appended(doc.mood, added) };
}

// `mood` without the picture of that id (the one the pages show), positions renumbered.
export function removeMoodPicture(doc: BookDocument, id: string): BookDocument {
  const at = shownIndexes(doc.mood, showsMoodPicture).find((index) => doc.mood[index]!.id === id);
  if (at === undefined) return doc;
  return { ...doc, mood: renumber([...doc.mood.slice(0, at), ...doc.mood.slice(at + 1)], showsMoodPicture) };
}

// The document with a data URL stored under the given picture id.
export function withPicture(doc: BookDocument, pictureId: string, dataUrl: string): BookDocument {
  return { ...doc, images: { ...doc.images, [pictureId]: dataUrl } };
}
