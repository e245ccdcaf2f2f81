import { describe, expect, test } from "vitest";
import { newCastMember } from "./cards";
import { defaultBook, stripImages, type BookDocument, type BookState } from "./document";
import { freezeDeep } from "./immutable";
import { changedKeys, composeSave, partTexts, statePieces, type PartTexts } from "./saveRequest";

const textOf = (parts: PartTexts) =>
  statePieces(parts)
    .map(([, text]) => text)
    .join("");

test.each([
  ["an empty state", {}],
  ["plain parts", { workingTitle: "Salt Road", cast: [{ id: "c1", name: "Ann" }], vowletScreenSeen: true }],
  [
    "awkward keys, texts, lists and members JSON leaves out",
    {
      "10": "integer-like keys come first",
      workingTitle: 'Salt "Road"\n\ttab \\ back \u0001 ctl \u2028 sep ü 🌊',
      gone: undefined,
      notes: [{ id: "n1", body: "</script>", nested: { deep: [1, 2.5, -0, null, true, undefined] } }, "two", 3],
      // eslint-disable-next-line no-sparse-arrays -- a hole is one of the cases written as JSON.stringify writes it
      holes: [1, , undefined, () => 0, [], {}],
      empty: [],
      'key "with" quotes': { a: [] },
      emptyObject: {},
    },
  ],
])("the state's pieces put together from %s are the text JSON.stringify gives", (_, value) => {
  const state = value as unknown as BookState;
  expect(textOf(partTexts(state))).toBe(JSON.stringify(state));
});

test("a part or element that is the very immutable value last written keeps its text and key; any other is written anew", () => {
  // Frozen through, as the controller makes every document it takes.
  const ann = { id: "c1", name: "Ann" };
  const notes = [{ id: "n1", body: "one" }, { id: "n2", body: "two" }];
  const before = freezeDeep({ workingTitle: "Salt", cast: [ann], notes }) as unknown as BookState;
  const saved = partTexts(before);
  // An edit of the second note, an equal copy of the cast, a new title.
  const next = freezeDeep({
    workingTitle: "Salt Road",
    cast: [{ ...ann }],
    notes: [notes[0], { id: "n2", body: "two!" }],
  }) as unknown as BookState;
  const parts = partTexts(next, saved);
  expect(parts.get("notes")!.pieces[0]).toBe(saved.get("notes")!.pieces[0]);
  expect(parts.get("notes")!.pieces[1]!.text).toBe(',{"id":"n2","body":"two!"}');
  expect(changedKeys(saved, parts)).toEqual(["workingTitle", "notes"]);
  expect(changedKeys(null, parts)).toEqual(["everything"]);
  expect(textOf(parts)).toBe(JSON.stringify(next));
  // The unchanged pieces are the very texts sent before, under the same keys.
  const sentBefore = new Map(statePieces(saved));
  const unchanged = statePieces(parts).filter(([key, text]) => sentBefore.get(key) === text);
  expect(unchanged.map(([key]) => key)).toEqual(["{", '"workingTitle"', '"cast"', '"cast"#0', '"cast"]', '"notes"', '"notes"#0', '"notes"]', "}"]);
  // A note put first moves every element: each is written for its new place.
  const [one, two] = next.notes as unknown[];
  const moved = freezeDeep({ ...next, notes: [two, one] }) as unknown as BookState;
  expect(textOf(partTexts(moved, parts))).toBe(JSON.stringify(moved));
});

describe("composeSave", () => {
  const PICTURE = "data:image/webp;base64,UklGRg==";
  const withCast = (image: string | null, images: Record<string, string>) =>
    ({ ...defaultBook(), cast: [{ ...newCastMember(), id: "c1", image }], images }) as BookDocument;

  test("a referenced picture the file lacks is written, even when no part of the state changed", () => {
    const doc = withCast("pic", { pic: PICTURE });
    const saved = partTexts(stripImages(doc));
    const delta = composeSave(doc, saved, new Set());
    expect(delta).toMatchObject({ add: { pic: PICTURE }, remove: [], changes: [] });
    // Once the file holds it, nothing is left to send.
    expect(composeSave(doc, saved, new Set(["pic"]))).toBeNull();
  });

  test.each([
    ["a referenced picture without a data URL is not sent", withCast("gone", {}), new Set<string>(), null],
    ["a picture nothing references is not sent", withCast(null, { stray: PICTURE }), new Set<string>(), null],
    ["a stored picture nothing references any more is removed", withCast(null, {}), new Set(["old"]), { add: {}, remove: ["old"], changes: [] }],
  ])("%s", (_, doc, stored, expected) => {
    const delta = composeSave(doc, partTexts(stripImages(doc)), stored);
    if (expected === null) expect(delta).toBeNull();
    else expect(delta).toMatchObject(expected);
  });
});

test("a value changed in place after its text was written is written anew; one frozen through keeps its text", () => {
  // A state the controller never took: nothing stops a change in place, and none goes unsent.
  const notes = [{ id: "n1", body: "one" }];
  const loose = { workingTitle: "Salt", notes } as unknown as BookState;
  const written = partTexts(loose);
  notes[0]!.body = "changed in place";
  notes.push({ id: "n2", body: "two" });
  expect(textOf(partTexts(loose, written))).toBe(JSON.stringify(loose));
  expect(changedKeys(written, partTexts(loose, written))).toEqual(["notes"]);

  // A state frozen through: its parts cannot change, so their texts are taken as they are.
  const fixed = freezeDeep({ workingTitle: "Salt", notes: [{ id: "n1", body: "one" }] }) as unknown as BookState;
  const saved = partTexts(fixed);
  expect(() => (fixed.notes as { body: string }[]).push({ body: "x" })).toThrow(TypeError);
  expect(() => {
    (fixed.notes as { body: string }[])[0]!.body = "x";
  }).toThrow(TypeError);
  const next = partTexts({ ...fixed, workingTitle: "Salt Road" }, saved);
  expect(next.get("notes")).toBe(saved.get("notes"));
  expect(changedKeys(saved, next)).toEqual(["workingTitle"]);
});
