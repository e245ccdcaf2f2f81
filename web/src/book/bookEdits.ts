// The App's edits of the open book that the pages ask for: adding and changing cards, adding and
// removing mood pictures, storing pictures. Each returns a new document and leaves its input as
// it was; removing a picture reference never takes the data URL out of `images` (the next save
// drops pictures nothing references from the file).

import type { BookDocument, CastMember, Place } from "./document";
import { newCastMember, newMoodPicture, newPlace } from "./cards";
import { newId, nowIso } from "./ids";

// A new cast member appended to `cast` (position = the count before) and selected.
export function addCastMember(doc: BookDocument): [BookDocument, CastMember] {
  const member = { ...newCastMember(), position: doc.cast.length };
  return [{ ...doc, cast: [...doc.cast, member], selectedCastId: member.id }, member];
}

// A new place appended to `world` and selected.
export function appendPlace(doc: BookDocument): [BookDocument, Place] {
  const place = { ...newPlace(), position: doc.world.length };
  return [{ ...doc, world: [...doc.world, place], selectedPlaceId: place.id }, place];
}

// The card of that id in `cast` or `world` with `fields` laid over it and `updatedAt` now.
export function updateCard<K extends "cast" | "world">(
  doc: BookDocument,
  list: K,
  id: string,
  fields: Partial<BookDocument[K][number]>,
): BookDocument {
  const cards = doc[list] as readonly (CastMember | Place)[];
  const updatedAt = nowIso();
  return { ...doc, [list]: cards.map((card) => (card.id === id ? { ...card, ...fields, updatedAt } : card)) };
}

// One mood picture per data URL, in order, each under a new picture id, appended to `mood`.
export function addMoodPictures(doc: BookDocument, dataUrls: readonly string[]): BookDocument {
  const images = { ...doc.images };
  const added = dataUrls.map((dataUrl, index) => {
    const pictureId = newId();
    images[pictureId] = dataUrl;
    return { ...newMoodPicture(pictureId), position: doc.mood.length + index };
  });
  return { ...doc, images, mood: [...doc.mood, ...added] };
}

// `mood` without the picture of that id, positions renumbered in list order.
export function removeMoodPicture(doc: BookDocument, id: string): BookDocument {
  const mood = doc.mood.filter((item) => item.id !== id).map((item, position) => ({ ...item, position }));
  return { ...doc, mood };
}

// The document with a data URL stored under the given picture id.
export function withPicture(doc: BookDocument, pictureId: string, dataUrl: string): BookDocument {
  return { ...doc, images: { ...doc.images, [pictureId]: dataUrl } };
}
