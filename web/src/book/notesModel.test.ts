import { afterAll, beforeAll, describe, expect, test, vi } from "vitest";
import { defaultBook, type BookDocument, type Note } from "./document";
import { newCastMember, newPlace } from "./cards";
import {
  cardNoteFor,
  cardNotesInOrder,
  EMPTY_CHECKLIST_HTML,
  entryDate,
  escapeHtml,
  newNote,
  normalizeNotes,
  NOTE_SECTIONS,
  shortDate,
  toggleHtml,
} from "./notesModel";

function note(fields: Partial<Note>): Note {
  return { ...newNote("entry", ""), ...fields };
}

describe("normalizeNotes", () => {
  test("a first visit creates the six section notes; a second run returns the identical object", () => {
    const first = normalizeNotes(defaultBook());
    expect(first.notes.map((n) => [n.kind, n.title, n.body, n.open, n.linkedCardId])).toEqual([
      ["synopsis", "Synopsis", "", true, null],
      ["outline", "Outline", "", false, null],
      ["characters", "Your Cast", "", false, null],
      ["setting", "Your World", "", false, null],
      ["open_questions", "Open questions", EMPTY_CHECKLIST_HTML, false, null],
      ["thoughts", "Thoughts", "", false, null],
    ]);
    expect(Object.keys(first.notes[0]!)).toEqual(["id", "createdAt", "updatedAt", "kind", "title", "body", "position", "open", "linkedCardId"]);
    expect(normalizeNotes(first)).toBe(first);
  });

  test("a book whose notes are in order is returned as it is, cards and all", () => {
    const member = { ...newCastMember(), name: " Ada " };
    const place = newPlace();
    const book = normalizeNotes({ ...defaultBook(), cast: [member], world: [place], story: { sentence: "", twoSentences: "", paragraph: "A tale.", firstLine: "" } });
    expect(book.notes.filter((n) => n.linkedCardId).map((n) => [n.kind, n.title, n.open])).toEqual([
      ["character", "Ada", false],
      ["place", "", false],
    ]);
    expect(normalizeNotes(book)).toBe(book);
  });

  test("legacy entries become toggles at the top of the thoughts, newest first, keeping their open state", () => {
    const base = normalizeNotes(defaultBook());
    const thoughts = base.notes.find((n) => n.kind === "thoughts")!;
    const doc: BookDocument = {
      ...base,
      notes: [
        ...base.notes.map((n) => (n === thoughts ? { ...n, body: "<p>old</p>" } : n)),
        note({ kind: "entry", title: "03/01/2024", body: "<p>first</p>", open: true, createdAt: "2024-03-01T10:00:00.000Z" }),
        note({ kind: "entry", title: "03/02/2024 & <b>", body: "", open: false, createdAt: "2024-03-02T10:00:00.000Z" }),
      ],
    };
    const result = normalizeNotes(doc);
    expect(result.notes.some((n) => n.kind === "entry")).toBe(false);
    const folded = result.notes.find((n) => n.kind === "thoughts")!;
    expect(folded.body).toBe(
      '<details><summary>03/02/2024 &amp; &lt;b&gt;</summary><div data-type="detailsContent"><p></p></div></details>' +
        '<details open><summary>03/01/2024</summary><div data-type="detailsContent"><p>first</p></div></details>' +
        "<p>old</p>",
    );
    expect(folded.updatedAt >= thoughts.updatedAt).toBe(true);
    // Only the thoughts take them: every other note is left as it was.
    const others = (notes: readonly Note[]) => notes.filter((n) => n.kind !== "thoughts" && n.kind !== "entry");
    expect(others(result.notes)).toEqual(others(base.notes));
    expect(normalizeNotes(result)).toBe(result);
  });

  test.each([
    ["repeats the paragraph, entities and doubled spaces aside", "Tom &amp; Ann  meet.", "<p>Tom &amp; Ann meet.</p>", ""],
    ["says something else", "Tom & Ann meet.", "<p>Tom and Ann meet.</p>", "<p>Tom and Ann meet.</p>"],
    ["has a story without a paragraph", "", "<p>Anything</p>", "<p>Anything</p>"],
  ])("a synopsis that %s", (_, paragraph, body, expected) => {
    const base = normalizeNotes(defaultBook());
    const story = { ...base.story, paragraph: paragraph.replace("&amp;", "&") };
    const doc = { ...base, story, notes: base.notes.map((n) => (n.kind === "synopsis" ? { ...n, body } : n)) };
    const result = normalizeNotes(doc);
    expect(result.notes.find((n) => n.kind === "synopsis")!.body).toBe(expected);
    if (expected === body) expect(result).toBe(doc);
  });

  test.each(["outline", "open_questions", "thoughts", "character"] as const)("a %s note that repeats the story's paragraph stays as it is", (kind) => {
    const member = newCastMember();
    const base = normalizeNotes({ ...defaultBook(), cast: [member], story: { sentence: "", twoSentences: "", paragraph: "Tom and Ann meet.", firstLine: "" } });
    const doc = { ...base, notes: base.notes.map((n) => (n.kind === kind ? { ...n, body: "<p>Tom and Ann meet.</p>" } : n)) };
    expect(normalizeNotes(doc)).toBe(doc);
  });

  test("a card whose note stands first in the list keeps that one note", () => {
    const member = { ...newCastMember(), name: "Ada" };
    const base = normalizeNotes({ ...defaultBook(), cast: [member] });
    const doc = { ...base, notes: [cardNoteFor(base, member.id)!, ...base.notes.filter((n) => n.linkedCardId === null)] };
    expect(normalizeNotes(doc)).toBe(doc);
  });

  test("a renamed card retitles its note; a card of the other list is not mistaken for it", () => {
    const member = newCastMember();
    const base = normalizeNotes({ ...defaultBook(), cast: [member] });
    const renamed = normalizeNotes({ ...base, cast: [{ ...member, name: "Wren\u00a0" }] });
    const memberNote = cardNoteFor(renamed, member.id)!;
    expect(memberNote.title).toBe("Wren");
    expect(memberNote.updatedAt).toBe(cardNoteFor(base, member.id)!.updatedAt);
    // A place note linked to the same id does not stand in for the member's note.
    const odd = { ...renamed, notes: renamed.notes.filter((n) => n.kind !== "character").concat(note({ kind: "place", linkedCardId: member.id })) };
    expect(normalizeNotes(odd).notes.filter((n) => n.kind === "character")).toHaveLength(1);
  });

  test.each([
    ["an object", { a: 1 }, 7],
    ["a number", 5, []],
    ["missing", undefined, "Kept"],
  ])("a card whose name is %s leaves its note's stored title as it is", (_, name, title) => {
    const member = { ...newCastMember(), name } as unknown as ReturnType<typeof newCastMember>;
    const place = { ...newPlace(), name } as unknown as ReturnType<typeof newPlace>;
    const base = normalizeNotes({ ...defaultBook(), cast: [member], world: [place] });
    const stored = { ...base, notes: base.notes.map((n) => (n.linkedCardId === null ? n : ({ ...n, title } as unknown as Note))) };
    expect(normalizeNotes(stored)).toBe(stored);
    // Once the writer names the card, its note takes the name.
    const named = normalizeNotes({ ...stored, cast: [{ ...member, name: "Wren" }] });
    expect(cardNoteFor(named, member.id)!.title).toBe("Wren");
    expect(cardNoteFor(named, place.id)!.title).toBe(title);
  });

  test("notes whose card is gone stay", () => {
    const base = normalizeNotes(defaultBook());
    const orphan = note({ kind: "character", title: "Gone", linkedCardId: "missing" });
    const doc = { ...base, notes: [...base.notes, orphan] };
    expect(normalizeNotes(doc)).toBe(doc);
  });
});

describe("cardNotesInOrder", () => {
  test("follows the card list; notes without a card come last, oldest first", () => {
    const [a, b, c] = [newCastMember(), newCastMember(), newCastMember()];
    const doc = normalizeNotes({ ...defaultBook(), cast: [a, b, c] });
    const lost1 = note({ kind: "character", title: "lost", linkedCardId: "gone", createdAt: "2020-01-02T00:00:00.000Z" });
    const lost2 = note({ kind: "character", title: "none", linkedCardId: null, createdAt: "2020-01-01T00:00:00.000Z" });
    const moved = { ...doc, cast: [c, a, b], notes: [lost1, ...doc.notes, lost2] };
    expect(cardNotesInOrder(moved, "character").map((n) => n.linkedCardId)).toEqual([c.id, a.id, b.id, null, "gone"]);
    expect(cardNotesInOrder(moved, "place")).toEqual([]);
  });
});

describe("dates", () => {
  const tz = process.env.TZ;
  beforeAll(() => {
    process.env.TZ = "America/Los_Angeles";
  });
  afterAll(() => {
    process.env.TZ = tz;
    vi.useRealTimers();
  });

  test.each([
    ["2024-03-05T07:59:00.000Z", "03/04/2024", "Mar 4"],
    ["2024-03-05T08:00:00.000Z", "03/05/2024", "Mar 5"],
    ["2024-12-31T23:00:00.000Z", "12/31/2024", "Dec 31"],
    ["2025-01-01T09:30:00.000Z", "01/01/2025", "Jan 1"],
  ])("%s in Los Angeles is %s, %s", (iso, entry, short) => {
    expect(entryDate(new Date(iso))).toBe(entry);
    expect(shortDate(new Date(iso))).toBe(short);
  });

  test("today by default", () => {
    vi.useFakeTimers();
    vi.setSystemTime(new Date("2024-09-10T12:00:00.000Z"));
    expect([entryDate(), shortDate()]).toEqual(["09/10/2024", "Sep 10"]);
    vi.useRealTimers();
  });
});

test("escapeHtml and toggleHtml", () => {
  expect(escapeHtml(`a&b<c>"d"&amp;`)).toBe("a&amp;b&lt;c&gt;&quot;d&quot;&amp;amp;");
  expect(toggleHtml("01/02/2024")).toBe('<details open><summary>01/02/2024</summary><div data-type="detailsContent"><p></p></div></details>');
  expect(toggleHtml("T", "<p>x</p>", false)).toBe('<details><summary>T</summary><div data-type="detailsContent"><p>x</p></div></details>');
  expect(NOTE_SECTIONS).toHaveLength(6);
});
