import { expect, test } from "vitest";
import { defaultBook } from "./document";
import { addCardWithNote, moveCard } from "./notesEdits";
import { cardNotesInOrder, normalizeNotes } from "./notesModel";

test("a card added from the notes arrives with its note, open, and the card selected", () => {
  const start = normalizeNotes(defaultBook());
  const [withPerson, personNote] = addCardWithNote(start, "character");
  const member = withPerson.cast[0]!;
  expect(withPerson.selectedCastId).toBe(member.id);
  expect(withPerson.notes.find((n) => n.id === personNote)).toMatchObject({ kind: "character", linkedCardId: member.id, open: true, title: "" });
  const [withPlace, placeNote] = addCardWithNote(withPerson, "place");
  expect(withPlace.world).toHaveLength(1);
  expect(withPlace.notes.find((n) => n.id === placeNote)).toMatchObject({ kind: "place", linkedCardId: withPlace.world[0]!.id, open: true });
  expect(normalizeNotes(withPlace)).toBe(withPlace);
});

test("moving the third card note onto the first moves the third card to the front, and the notes follow", () => {
  let doc = normalizeNotes(defaultBook());
  for (const name of ["Ada", "Ben", "Cy"]) {
    const [next] = addCardWithNote(doc, "character");
    doc = { ...next, cast: next.cast.map((c, i) => (i === next.cast.length - 1 ? { ...c, name } : c)) };
  }
  doc = normalizeNotes(doc);
  const moved = moveCard(doc, "character", 2, 0);
  expect(moved.cast.map((c) => [c.name, c.position])).toEqual([["Cy", 0], ["Ada", 1], ["Ben", 2]]);
  expect(cardNotesInOrder(moved, "character").map((n) => n.title)).toEqual(["Cy", "Ada", "Ben"]);
  expect(moveCard(doc, "place", 0, 1)).toEqual({ ...doc, world: [] });
});
