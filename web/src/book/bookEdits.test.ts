import { describe, expect, test } from "vitest";
import { defaultBook, type BookDocument } from "./document";
import { addCastMember, addMoodPictures, appendPlace, removeMoodPicture, updateCard, withPicture } from "./bookEdits";

const ISO = /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/;

function bookWithCast(): BookDocument {
  let doc = defaultBook(3);
  [doc] = addCastMember(doc);
  [doc] = addCastMember(doc);
  return doc;
}

describe("cards", () => {
  test("a new member or place goes last, numbered by its place, and is selected", () => {
    const doc = bookWithCast();
    expect(doc.cast.map((m) => m.position)).toEqual([0, 1]);
    expect(doc.selectedCastId).toBe(doc.cast[1]?.id);
    const [withPlace, place] = appendPlace(doc);
    expect(withPlace.world).toEqual([place]);
    expect(withPlace.selectedPlaceId).toBe(place.id);
    expect(doc.world).toEqual([]);
  });

  test("an update changes that card only and stamps it", () => {
    const doc = bookWithCast();
    const [first, second] = doc.cast;
    const next = updateCard(doc, "cast", second!.id, { name: "Mara", updatedAt: "ignored" });
    expect(next.cast[0]).toBe(first);
    expect(next.cast[1]).toMatchObject({ id: second!.id, name: "Mara", createdAt: second!.createdAt });
    expect(next.cast[1]?.updatedAt).toMatch(ISO);
    expect(Object.keys(next.cast[1]!)).toEqual(Object.keys(second!));
    expect(doc.cast[1]?.name).toBe("");
  });
});

describe("mood pictures", () => {
  test("each data URL gets its own picture id and the pictures follow the old ones", () => {
    const once = addMoodPictures(defaultBook(), ["data:image/webp;base64,AA=="]);
    const twice = addMoodPictures(once, ["data:image/webp;base64,AQ==", "data:image/png;base64,Ag=="]);
    expect(twice.mood.map((m) => m.position)).toEqual([0, 1, 2]);
    expect(twice.mood.map((m) => twice.images[m.image])).toEqual([
      "data:image/webp;base64,AA==",
      "data:image/webp;base64,AQ==",
      "data:image/png;base64,Ag==",
    ]);
    expect(new Set(twice.mood.map((m) => m.image)).size).toBe(3);
  });

  test("removing one renumbers the rest and keeps its picture in memory", () => {
    const doc = addMoodPictures(defaultBook(), ["data:a", "data:b", "data:c"]);
    const gone = doc.mood[1]!;
    const next = removeMoodPicture(doc, gone.id);
    expect(next.mood.map((m) => [m.id, m.position])).toEqual([
      [doc.mood[0]!.id, 0],
      [doc.mood[2]!.id, 1],
    ]);
    expect(next.images[gone.image]).toBe("data:b");
  });
});

test("withPicture stores the data URL under the id without touching the former map", () => {
  const doc = defaultBook();
  const next = withPicture(doc, "p1", "data:image/webp;base64,AA==");
  expect(next.images).toEqual({ p1: "data:image/webp;base64,AA==" });
  expect(doc.images).toEqual({});
});
