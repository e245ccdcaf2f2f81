import { describe, expect, test } from "vitest";
import { defaultBook, type BookDocument, type CastMember, type Note, type Place } from "./document";
import {
  boardNoteIndex,
  deleteCard,
  deleteNote,
  firstSlots,
  hasNameOrPicture,
  mixPlaceholder,
  newCastMember,
  newMoodPicture,
  newPlace,
  reorder,
} from "./cards";

const UUID_V4 = /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/;
const TIME = /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/;

describe("constructors", () => {
  test("make fresh ids, equal times and empty members in their key order", () => {
    const member = newCastMember();
    const place = newPlace();
    const picture = newMoodPicture("pic-1");
    expect(Object.keys(member)).toEqual([
      "id", "createdAt", "updatedAt", "name", "role", "image", "position",
      "playedBy", "wantsMost", "internalConflict", "externalConflict",
    ]);
    expect(Object.keys(place)).toEqual(["id", "createdAt", "updatedAt", "name", "role", "image", "position", "description"]);
    expect(Object.keys(picture)).toEqual(["id", "createdAt", "updatedAt", "image", "caption", "position"]);
    for (const item of [member, place, picture]) {
      expect(item.id).toMatch(UUID_V4);
      expect(item.createdAt).toMatch(TIME);
      expect(item.updatedAt).toBe(item.createdAt);
      expect(item.position).toBe(0);
    }
    expect(new Set([member.id, place.id, picture.id]).size).toBe(3);
    expect([member.image, place.image, picture.image]).toEqual([null, null, "pic-1"]);
  });
});

describe("reorder", () => {
  const abcd = ["A", "B", "C", "D"].map((id, position) => ({ id, position }));
  test.each([
    [0, 2, "BCAD"],
    [3, 0, "DABC"],
    [1, 1, "ABCD"],
    [0, 3, "BCDA"],
    [5, 0, "ABCD"],
    [0, -1, "ABCD"],
  ])("from %i to %i gives %s, renumbered", (from, to, order) => {
    const result = reorder(abcd, from, to);
    expect(result.map((x) => x.id).join("")).toBe(order);
    expect(result.map((x) => x.position)).toEqual([0, 1, 2, 3]);
    expect(abcd.map((x) => x.id).join("")).toBe("ABCD");
  });
});

function card<T extends CastMember | Place>(make: () => T, id: string, name = ""): T {
  return { ...make(), id, name };
}

function note(id: string, kind: Note["kind"], linkedCardId: string | null = null): Note {
  return { id, createdAt: "", updatedAt: "", kind, title: id, body: "", position: 0, open: false, linkedCardId };
}

function bookWith(): BookDocument {
  return {
    ...defaultBook(),
    cast: [card(newCastMember, "c1", "Ada"), card(newCastMember, "c2", "Bo"), card(newCastMember, "c3")].map((c, i) => ({ ...c, position: i })),
    selectedCastId: "c1",
    world: [card(newPlace, "p1", "Harbour"), card(newPlace, "p2", "Mill")].map((p, i) => ({ ...p, position: i })),
    selectedPlaceId: "p1",
    notes: [note("n-syn", "synopsis"), note("n-c1", "character", "c1"), note("n-p2", "place", "p2"), note("n-orphan", "place", null), note("n-out", "outline")],
  };
}

describe("deleteCard", () => {
  test("deleting the selected cast member selects the first remaining one and drops its notes", () => {
    const before = bookWith();
    const after = deleteCard(before, "c1");
    expect(after.cast.map((c) => [c.id, c.position])).toEqual([["c2", 0], ["c3", 1]]);
    expect(after.selectedCastId).toBe("c2");
    expect(after.selectedPlaceId).toBe("p1");
    expect(after.notes.map((n) => n.id)).toEqual(["n-syn", "n-p2", "n-orphan", "n-out"]);
    expect(before.cast).toHaveLength(3);
    expect(Object.keys(after)).toEqual(Object.keys(before));
  });

  test.each<[string, Partial<BookDocument>, "selectedCastId" | "selectedPlaceId"]>([
    ["cast member", { cast: [card(newCastMember, "c1")], selectedCastId: "c1" }, "selectedCastId"],
    ["place", { world: [card(newPlace, "p1")], selectedPlaceId: "p1" }, "selectedPlaceId"],
  ])("deleting the last %s leaves no selection", (_, lists, selection) => {
    const one: BookDocument = { ...defaultBook(), ...lists };
    expect(deleteCard(one, one[selection]!)[selection]).toBeNull();
  });

  test("deleting an unselected place keeps both selections and renumbers the world", () => {
    const after = deleteCard(bookWith(), "p2");
    expect([after.selectedCastId, after.selectedPlaceId]).toEqual(["c1", "p1"]);
    expect(after.world.map((p) => [p.id, p.position])).toEqual([["p1", 0]]);
    expect(after.notes.map((n) => n.id)).not.toContain("n-p2");
  });

  test.each([
    ["an unselected cast member", "c3", ["c2", "p2"]],
    ["the selected cast member", "c2", ["c1", "p2"]],
    ["an unselected place", "p3", ["c2", "p2"]],
    ["the selected place", "p2", ["c2", "p1"]],
  ])("deleting %s, with the second card of each list selected, leaves the selections %j", (_, id, selections) => {
    const before = { ...bookWith(), selectedCastId: "c2", world: [...bookWith().world, card(newPlace, "p3")], selectedPlaceId: "p2" };
    const after = deleteCard(before, id);
    expect([after.selectedCastId, after.selectedPlaceId]).toEqual(selections);
  });

  test("reads lists of odd types without failing", () => {
    const odd = { ...defaultBook(), cast: null, world: [null, { id: "p1" }], notes: "x" } as unknown as BookDocument;
    const after = deleteCard(odd, "p1");
    expect(after.cast).toBeNull();
    expect(after.world).toEqual([null]);
    expect(after.notes).toBe("x");
  });
});

describe("deleteNote", () => {
  test.each([
    ["an outline note", "n-out"],
    ["a synopsis note", "n-syn"],
    ["an id that names no note", "nope"],
  ])("of %s changes nothing", (_, id) => {
    const before = bookWith();
    expect(deleteNote(before, id)).toBe(before);
  });

  test.each([
    ["a place note whose place exists removes the place", "n-p2", ["c1", "c2", "c3"], ["p1"], ["n-syn", "n-c1", "n-orphan", "n-out"]],
    ["a character note whose member exists removes the member", "n-c1", ["c2", "c3"], ["p1", "p2"], ["n-syn", "n-p2", "n-orphan", "n-out"]],
  ])("of %s as well", (_, id, cast, world, notes) => {
    const after = deleteNote(bookWith(), id);
    expect(after.cast.map((c) => c.id)).toEqual(cast);
    expect(after.world.map((p) => p.id)).toEqual(world);
    expect(after.notes.map((n) => n.id)).toEqual(notes);
  });

  test("of a card note without a card removes only that note", () => {
    const before = bookWith();
    const after = deleteNote(before, "n-orphan");
    expect(after.notes.map((n) => n.id)).toEqual(["n-syn", "n-c1", "n-p2", "n-out"]);
    expect(after.world).toEqual(before.world);
  });
});

describe("board helpers", () => {
  const named = (name: string, image: string | null = null) => ({ name, image });

  test.each([
    [named("Ada"), true],
    [named("  \u00a0"), false],
    [named("", "pic"), true],
    [{ name: null, image: null }, false],
    [{}, false],
    [null, false],
  ])("hasNameOrPicture(%j) is %j", (cardValue, expected) => {
    expect(hasNameOrPicture(cardValue)).toBe(expected);
  });

  test.each([
    ["five cards, the first four counting", [named("a"), named("b"), named("c"), named("d"), named("e")], 3],
    ["exactly four cards", [named("a"), named("b"), named("c"), named("d")], -1],
    ["the fourth counting card last", [named("a"), named(""), named("b"), named("c"), named("d")], -1],
    ["a blank card among the first four", [named("a"), named(""), named("b"), named("c"), named("d"), named("")], 4],
    ["fewer than four counting", [named("a"), named(""), named(""), named(""), named("")], -1],
  ])("boardNoteIndex with %s", (_, cards, expected) => {
    expect(boardNoteIndex(cards, hasNameOrPicture, 4)).toBe(expected);
  });

  test("firstSlots pairs the first passing elements with their indexes", () => {
    const list = ["a", "", "b", "c", "d", "e"];
    expect(firstSlots(list, (x) => x !== "", 3)).toEqual([
      { item: "a", index: 0 },
      { item: "b", index: 2 },
      { item: "c", index: 3 },
    ]);
    expect(firstSlots(list)).toHaveLength(4);
    expect(boardNoteIndex(list, undefined, 5)).toBe(4);
  });

  test.each([
    ["16 characters fill the template", "Sixteen chars ok", "Sixteen chars ok MIX"],
    ["17 characters stand alone", "Seventeen chars!!", "Seventeen chars!!"],
    ["20 characters stand alone", "Twenty characters!!!", "Twenty characters!!!"],
    ["a longer title gives the bare word", "A title well past twenty", "MIX"],
    ["the title is trimmed first", "  Dune \n", "Dune MIX"],
    ["an empty title fills the template as it is", "", " MIX"],
    ["a title of another type reads as empty", null, " MIX"],
  ])("mixPlaceholder: %s", (_, title, expected) => {
    expect(mixPlaceholder(title)).toBe(expected);
  });
});
