import { describe, expect, test } from "vitest";
import { addCastMember, addMoodPictures, removeMoodPicture, updateCard } from "./bookEdits";
import { deleteCard, newCastMember, newMoodPicture } from "./cards";
import { defaultBook, emptyStory, migrateBook, stripImages, type BookDocument } from "./document";
import { normalizeNotes } from "./notesModel";
import { updateNote } from "./notesEdits";
import { moveShown, readableBook, shownMembers } from "./readable";
import { editStory, openStoryStep } from "./story";

const card = (id: string, name = id) => ({ ...newCastMember(), id, name });
const book = (fields: Record<string, unknown>) => ({ ...defaultBook(), ...fields }) as unknown as BookDocument;
const ids = (list: unknown) => (list as unknown[]).map((m) => (typeof m === "object" && m !== null && !Array.isArray(m) ? (m as { id: unknown }).id : m));

describe("the members the pages show", () => {
  test.each([
    ["a well-formed list is the very list", [card("a"), card("b")], ["a", "b"]],
    ["what is not a record with a text id is left out", [null, 7, "x", [1], {}, { id: 4 }, card("a")], ["a"]],
    ["a second member under the same id is left out", [card("a", "first"), card("a", "second"), card("b")], ["a", "b"]],
    ["a part that is not a list shows nothing", "stray", []],
  ])("%s", (_, list, shown) => {
    const members = shownMembers(list);
    expect(ids(members)).toEqual(shown);
    if (Array.isArray(list) && shown.length === list.length) expect(members).toBe(list);
  });

  test("a readable book is given to the pages as it is; an odd one keeps its stored parts elsewhere", () => {
    const good = book({ cast: [card("a")] });
    expect(readableBook(good)).toBe(good);
    const odd = book({ cast: [null, card("a")], story: "stray", workingTitle: 5 });
    const shown = readableBook(odd);
    expect([ids(shown.cast), shown.story.sentence, shown.workingTitle, shown.world]).toEqual([["a"], "", "", odd.world]);
    expect(ids(odd.cast)).toEqual([null, "a"]);
  });
});

describe("edits of a list that holds what the pages do not show", () => {
  const odd = () => book({ cast: [null, card("a"), { id: 3 }, card("b"), card("a", "twin")], selectedCastId: "a" });

  test("a move, counted among the shown cards, keeps the rest in the list", () => {
    const moved = moveShown(odd().cast, 1, 0);
    expect(ids(moved)).toEqual([null, "b", "a", 3, "a"]);
    expect(moved[3]).toEqual({ id: 3 });
    expect(moved.map((m) => (m as { position?: unknown } | null)?.position)).toEqual([undefined, 1, 2, undefined, 4]);
  });

  test("an update changes the card shown under that id, not its twin", () => {
    const after = updateCard(odd(), "cast", "a", { name: "Ada" });
    expect(after.cast.map((m) => (m as { name?: unknown } | null)?.name)).toEqual([undefined, "Ada", undefined, "b", "twin"]);
  });

  test("a deletion takes the card shown, leaves its twin and the odd members, and keeps a part that is not a list", () => {
    const after = deleteCard({ ...odd(), world: "stray" as never, notes: 5 as never }, "a");
    expect(ids(after.cast)).toEqual([null, 3, "b", "a"]);
    expect([after.world, after.notes]).toEqual(["stray", 5]);
    expect((after.cast[1] as unknown as { position?: unknown }).position).toBeUndefined();
    expect(after.selectedCastId).toBe("b");
  });

  test("a card added to a list with odd members goes last at its index; added to a part that is not a list, it makes the list", () => {
    const [added] = addCastMember(odd());
    expect(added.cast.at(-1)!.position).toBe(5);
    expect(ids(added.cast).slice(0, 5)).toEqual([null, "a", 3, "b", "a"]);
    const [made] = addCastMember(book({ cast: "stray" }));
    expect(made.cast).toHaveLength(1);
  });

  test("mood pictures: one without its picture stays; removing a shown one renumbers the shown ones only", () => {
    const mood = [{ ...newMoodPicture("p0"), id: "m0" }, null, { id: "m1" }, { ...newMoodPicture("p2"), id: "m2" }];
    const after = removeMoodPicture(book({ mood }), "m0");
    expect(after.mood).toEqual([null, { id: "m1" }, { ...mood[3], position: 2 }]);
    expect(ids(addMoodPictures(book({ mood: null }), ["data:x"]).mood)).toHaveLength(1);
  });

  test("a note's update changes the shown note; normalising keeps odd notes where they were, and a part that is not a list as it is", () => {
    const notes = [null, { id: "n1", kind: "thoughts", title: "Thoughts", body: "" }, 7];
    const normal = normalizeNotes(book({ notes }));
    expect(normal.notes.slice(0, 3)).toEqual(notes);
    expect(normal.notes.filter((n) => (n as { kind?: unknown } | null)?.kind === "thoughts")).toHaveLength(1);
    expect(updateNote(normal, "n1", { body: "<p>x</p>" }).notes[0]).toBeNull();
    const stray = book({ notes: "stray", cast: [card("a")] });
    expect(normalizeNotes(stray)).toBe(stray);
  });
});

describe("editStory", () => {
  test.each([
    ["a story that is not a record gives way to the edit", "stray", { sentence: "A map." }, { sentence: "A map.", twoSentences: "", paragraph: "" }],
    ["a step stored as a number stays when the edit leaves it", { sentence: 5, twoSentences: "", paragraph: "" }, { twoSentences: "" }, { sentence: 5 }],
    [
      "a step stored as a list stays; the edited step and the steps it links are written",
      { sentence: "", twoSentences: "", paragraph: ["x"], extra: 1 },
      { sentence: "A map." },
      { sentence: "A map.", twoSentences: "", paragraph: ["x"], extra: 1 },
    ],
  ])("%s", (_, stored, patch, expected) => {
    expect(editStory(stored, patch)).toMatchObject(expected);
  });
});

describe("opening a stored book", () => {
  // What the pages are given of a stored member of the wrong type, while the document keeps the
  // stored value for the next save to write back.
  test.each<[string, unknown, unknown]>([
    ["wipNumber", "7", 1],
    ["wipNumber", Number.POSITIVE_INFINITY, 1],
    ["author", 42, ""],
    ["binderStyle", ["claret"], ""],
    ["vowlet", 3, null],
    ["vowletScreenSeen", "yes", false],
    ["vowletScreenSeen", 1, false],
    ["selectedCastId", 5, null],
    ["selectedPlaceId", { id: "p" }, null],
    ["playlist", ["a", "list"], { url: "", label: "" }],
    ["playlist", { url: 5, label: "Rain" }, { url: "", label: "Rain" }],
    ["storyStep", -1, 0],
    ["storyStep", 1.5, 0],
    ["storyStep", "2", 0],
    ["storyStep", 3, 0],
  ])("a stored %s of %j is shown as %j and kept as stored", (key, stored, shown) => {
    const doc = migrateBook({ [key]: stored });
    const pages = { ...readableBook(doc), storyStep: openStoryStep(doc.storyStep) } as unknown as Record<string, unknown>;
    expect(pages[key]).toEqual(shown);
    expect(stripImages(doc)[key]).toEqual(stored);
  });

  test("a stored story or playlist of null starts from its empty value, in the pages and in the next save", () => {
    const doc = migrateBook({ story: null, playlist: null });
    expect([doc.story, doc.playlist]).toEqual([emptyStory(), { url: "", label: "" }]);
    expect(readableBook(doc)).toBe(doc);
  });
});
