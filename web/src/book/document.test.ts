import { describe, expect, test } from "vitest";
import { defaultBook, migrateBook, stripImages, type BookDocument } from "./document";

const KNOWN_ORDER = [
  "wipNumber", "workingTitle", "author", "binderStyle", "vowlet", "vowletScreenSeen", "story", "storyStep",
  "cast", "selectedCastId", "world", "selectedPlaceId", "mood", "playlist", "notes",
];

describe("defaultBook", () => {
  test.each([
    [undefined, 1, "WIP No. 01"],
    [7, 7, "WIP No. 07"],
    [12, 12, "WIP No. 12"],
    [123, 123, "WIP No. 123"],
  ])("with %j is number %j titled %j, empty and in key order", (given, number, title) => {
    const book = given === undefined ? defaultBook() : defaultBook(given);
    expect(book.wipNumber).toBe(number);
    expect(book.workingTitle).toBe(title);
    expect(Object.keys(book)).toEqual([...KNOWN_ORDER, "images"]);
    expect([book.cast, book.world, book.mood, book.notes, book.images]).toEqual([[], [], [], [], {}]);
    expect(book.binderStyle).toBe("notebook");
  });

  test("a new book has no vowlet and has not been through its vowlet screen, on the first story step", () => {
    const book = defaultBook(3);
    expect([book.vowlet, book.vowletScreenSeen, book.storyStep]).toEqual([null, false, 0]);
    expect([book.selectedCastId, book.selectedPlaceId]).toEqual([null, null]);
    expect([book.author, book.story, book.playlist]).toEqual(["", { sentence: "", twoSentences: "", paragraph: "", firstLine: "" }, { url: "", label: "" }]);
  });
});

describe("migrateBook", () => {
  test("an empty stored object without pictures gives the default book", () => {
    expect(JSON.stringify(migrateBook({}, {}))).toBe(JSON.stringify(defaultBook(1)));
  });

  test("drops exactly senses, pinnedToCompanion and extra playlist keys, and keeps the rest", () => {
    const stored = {
      extra: { keep: [1, 2] },
      workingTitle: "The Salt Road",
      senses: { smell: "brine" },
      wipNumber: 4,
      cast: [{ id: "c1", name: "Ada", pinnedToCompanion: true, playedBy: "x", custom: 1 }],
      world: [{ id: "p1", name: "Harbour", pinnedToCompanion: false }],
      mood: [{ id: "m1", image: "i1", pinnedToCompanion: true }],
      playlist: { url: "https://example.org/mix", label: "Tide", color: "blue" },
      images: { stale: "data:image/png;base64,AAAA" },
      notes: [{ id: "n1", kind: "outline", body: "<p>x</p>", whatever: true }],
      later: null,
    };
    const book = migrateBook(stored, { i1: "data:image/webp;base64,UklG" });
    expect(Object.keys(book)).toEqual([...KNOWN_ORDER, "extra", "later", "images"]);
    expect(book.workingTitle).toBe("The Salt Road");
    expect(book.extra).toEqual({ keep: [1, 2] });
    expect(book.later).toBeNull();
    expect(book.cast).toEqual([{ id: "c1", name: "Ada", playedBy: "x", custom: 1 }]);
    expect(book.world).toEqual([{ id: "p1", name: "Harbour" }]);
    expect(book.mood).toEqual([{ id: "m1", image: "i1" }]);
    expect(book.playlist).toEqual({ url: "https://example.org/mix", label: "Tide" });
    expect(book.notes).toEqual(stored.notes);
    expect(book.images).toEqual({ i1: "data:image/webp;base64,UklG" });
    expect(stored.cast[0]).toHaveProperty("pinnedToCompanion", true);
  });

  test("fills missing story steps, keeps extra story keys, and leaves missing card members out", () => {
    const book = migrateBook({ story: { sentence: "A girl.", mood: "grim" }, cast: [{ id: "c1", name: "Ada" }] });
    expect(book.story).toEqual({ sentence: "A girl.", twoSentences: "", paragraph: "", firstLine: "", mood: "grim" });
    expect(book.cast[0]).not.toHaveProperty("wantsMost");
  });

  test("a stored null replaces the default, but null lists and records start from empty ones", () => {
    const book = migrateBook({
      wipNumber: null,
      workingTitle: null,
      vowlet: null,
      cast: null,
      world: null,
      mood: null,
      notes: null,
      story: null,
      playlist: null,
    });
    expect(book.wipNumber).toBeNull();
    expect(book.workingTitle).toBeNull();
    expect([book.cast, book.world, book.mood, book.notes]).toEqual([[], [], [], []]);
    expect(book.story).toEqual({ sentence: "", twoSentences: "", paragraph: "", firstLine: "" });
    expect(book.playlist).toEqual({ url: "", label: "" });
  });

  test("keeps stored values of odd types as stored, so a save writes them back unchanged", () => {
    const stored = {
      wipNumber: "7",
      author: 42,
      story: "a story as one text",
      cast: [null, 3, "x", { id: "c1", name: null, image: 9, pinnedToCompanion: true }],
      world: { not: "a list" },
      mood: "pictures",
      playlist: ["a", "list"],
      notes: 12,
    };
    const book = migrateBook(stored);
    expect(book.wipNumber).toBe("7");
    expect(book.workingTitle).toBe("WIP No. 01");
    expect(book.author).toBe(42);
    expect(book.cast).toEqual([null, 3, "x", { id: "c1", name: null, image: 9 }]);
    const { cast: _cast, ...rest } = stored;
    expect(stripImages(book)).toMatchObject(rest);
  });

  test.each([null, 3, "text", [1, 2]])("a stored document that is not an object (%j) cannot be opened", (stored) => {
    expect(() => migrateBook(stored, {})).toThrow("its stored book is not a JSON object");
  });

  test("a key named __proto__ stays an ordinary stored key", () => {
    const stored = JSON.parse('{"__proto__": {"polluted": true}, "cast": [{"id": "c", "__proto__": {"x": 1}}]}');
    const book = migrateBook(stored, JSON.parse('{"__proto__": "data:x"}'));
    expect(Object.getPrototypeOf(book)).toBe(Object.prototype);
    expect(({} as Record<string, unknown>).polluted).toBeUndefined();
    expect(JSON.stringify(stripImages(book))).toContain('"__proto__":{"polluted":true}');
    expect(Object.keys(book.cast[0]!)).toEqual(["id", "__proto__"]);
    expect(Object.keys(book.images)).toEqual(["__proto__"]);
  });
});

test("stripImages keeps every other key in its place", () => {
  const book: BookDocument = { ...migrateBook({ zz: 1 }), images: { a: "data:x" } };
  const state = stripImages(book);
  expect(Object.keys(state)).toEqual([...KNOWN_ORDER, "zz"]);
  expect(book.images).toEqual({ a: "data:x" });
});
