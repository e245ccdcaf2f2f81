// The summary's figures that do not depend on the computer's time zone: milestones, move pairs,
// what counts as writing and as pasted, busy levels, and histories no host would write.
import { describe, expect, test } from "vitest";
import { isWriting, summarize, type WorkRecord, type WorkRecordEntry } from "./workRecord";

function entry(kind: string, at: string, path = "", fields: Partial<WorkRecordEntry> = {}): WorkRecordEntry {
  return { at, kind, path, added: 0, removed: 0, characters: 0, reason: null, ...fields };
}
const edit = (at: string, path: string, added: number, removed = 0) => entry("edit", at, path, { added, removed });

function record(entries: unknown[]): WorkRecord {
  return { check: { entries: entries.length, intact: true, broken_at: null }, entries: entries as WorkRecordEntry[], head: null };
}

const milestonesOf = (s: ReturnType<typeof summarize>) => s.milestones.map((m) => [m.label, new Date(m.at).toISOString()]);

describe("milestones", () => {
  // What the host records for a new notebook whose notes page is opened once, then written in
  // its Synopsis, and the next day in its Outline: opening the page makes the six section notes
  // (each leaf of a new note an edit, the texts with added characters; `open` is not recorded).
  const NOTES = [
    ["0a", "synopsis", "Synopsis"],
    ["0b", "outline", "Outline"],
    ["0c", "characters", "Your Cast"],
    ["0d", "setting", "Your World"],
    ["0e", "open_questions", "Open Questions"],
    ["0f", "thoughts", "Thoughts"],
  ] as const;
  const CREATED = "2025-03-05T09:00:00.000Z";
  const OPENED = "2025-03-05T09:01:00.000Z";
  const SYNOPSIS = "2025-03-05T09:05:00.000Z";
  const OUTLINE = "2025-03-06T10:00:00.000Z";
  const madeNote = ([id, kind, title]: (typeof NOTES)[number]) => [
    edit(OPENED, `notes/${id}/createdAt`, 24),
    edit(OPENED, `notes/${id}/id`, 36),
    edit(OPENED, `notes/${id}/kind`, kind.length),
    edit(OPENED, `notes/${id}/linkedCardId`, 0),
    edit(OPENED, `notes/${id}/position`, 0),
    edit(OPENED, `notes/${id}/title`, title.length),
  ];
  const history = record([
    entry("begin", CREATED, "", { reason: "created" }),
    entry("pastes", CREATED),
    entry("tally", CREATED, "", { characters: 23 }),
    ...NOTES.flatMap(madeNote),
    edit(SYNOPSIS, "notes/0a/body", 19),
    edit(OUTLINE, "notes/0b/body", 15),
    entry("tally", OUTLINE, "", { characters: 557 }),
  ]);
  const kinds = Object.fromEntries(NOTES.map(([id, kind]) => [id, kind]));

  test("opening the notes page starts no section; writing in the Synopsis and Outline starts the Outline", () => {
    const s = summarize(history, kinds);
    expect(milestonesOf(s)).toEqual([
      ["Record began", CREATED],
      ["Outline started", OUTLINE],
    ]);
    expect({ saves: s.saves, sessions: s.sessions, days: s.daysWorked, typed: s.typed, removed: s.removed }).toEqual({
      saves: 3,
      sessions: 2,
      days: 2,
      typed: 34,
      removed: 0,
    });
    expect(s.days.map((d) => d.where)).toEqual([["Synopsis"], ["Outline"]]);
  });
});

describe("moves: text cut in one place and put in another within one save", () => {
  const AT = "2025-03-05T10:00:00.000Z";
  const cut = (path: string, removed: number) => entry("remove", AT, path, { removed });
  test.each([
    ["exactly 200 characters are a move", [cut("story/paragraph", 200), edit(AT, "vowlet", 200)], 0, 0],
    ["199 characters are not", [cut("story/paragraph", 199), edit(AT, "vowlet", 199)], 199, 199],
    ["an addition 5 % larger is a move", [cut("story/paragraph", 1000), edit(AT, "vowlet", 1050)], 0, 0],
    ["an addition 5 % smaller is a move", [cut("story/paragraph", 1000), edit(AT, "vowlet", 950)], 0, 0],
    ["one character more than 5 % larger is not", [cut("story/paragraph", 1000), edit(AT, "vowlet", 1051)], 1051, 1000],
    ["one character more than 5 % smaller is not", [cut("story/paragraph", 1000), edit(AT, "vowlet", 949)], 949, 1000],
    ["a removal and an addition on the same path are not", [cut("story/paragraph", 1000), edit(AT, "story/paragraph", 1000)], 1000, 1000],
    ["one addition pairs with one removal only", [cut("story/paragraph", 1000), cut("cast/c/role", 1000), edit(AT, "vowlet", 1000)], 0, 1000],
    ["the larger removal takes the addition", [cut("story/paragraph", 1000), cut("cast/c/role", 1040), edit(AT, "vowlet", 1020)], 0, 1000],
    ["two removals of one size are no move: a move needs an addition", [cut("story/paragraph", 1000), cut("cast/c/role", 1000)], 0, 2000],
  ])("%s", (_, entries, added, removed) => {
    expect(summarize(record(entries)).days[0]).toMatchObject({ added, removed });
  });
});

describe("what counts as writing, as pasted, and as a milestone", () => {
  const AT = "2025-03-05T10:00:00.000Z";
  const SINCE = "2025-03-01T10:00:00.000Z";

  test("a day's tally is never counted as pasted; a paste in the save where paste counting began is", () => {
    const tallied = summarize(record([entry("pastes", SINCE), edit(AT, "story/sentence", 300), entry("tally", AT, "", { characters: 900 })]));
    expect(tallied.days[0]).toMatchObject({ typed: 300, pasted: 0, counted: true });
    const first = summarize(record([entry("pastes", AT), edit(AT, "story/sentence", 300), entry("paste", AT, "", { characters: 100 })]));
    expect(first.days[0]).toMatchObject({ typed: 200, pasted: 100, atOnce: 0, counted: true });
  });

  test("pictures, pastes, tallies and note titles add no characters; a picture still names its section", () => {
    const s = summarize(
      record([
        entry("picture+", AT, "p1"),
        entry("picture-", AT, "p2"),
        entry("paste", AT, "", { characters: 70, added: 70 }),
        entry("tally", AT, "2025-03-05", { characters: 80, added: 80 }),
        edit(AT, "notes/o/title", 90),
      ]),
      { o: "outline" },
    );
    expect(s.days[0]).toMatchObject({ added: 0, removed: 0, typed: 0, pasted: 0, where: ["Pictures"] });
    expect(s.milestones).toEqual([]);
  });

  test("a section is named once a day, however many saves and paths write in it", () => {
    const s = summarize(
      record([
        edit(AT, "story/sentence", 5),
        edit(AT, "story/paragraph", 5),
        edit("2025-03-05T11:00:00.000Z", "story/sentence", 5),
        edit("2025-03-05T11:00:00.000Z", "cast/c/name", 5),
        edit("2025-03-05T12:00:00.000Z", "story/firstLine", 5),
      ]),
    );
    expect(s.days.map((d) => d.where)).toEqual([["Story", "Cast"]]);
  });

  test.each([
    ["an edit that only removes", [edit(AT, "story/sentence", 0, 12)], []],
    ["a removal", [entry("remove", AT, "story/sentence", { removed: 12 })], []],
    ["a card's role, image and id", [edit(AT, "cast/c/role", 9), edit(AT, "cast/c/image", 36), edit(AT, "cast/c/id", 36)], []],
    ["a card's name", [edit(AT, "cast/c/role", 9), edit(AT, "cast/c/name", 3)], ["First person in the cast"]],
    ["a field below a card's name", [edit(AT, "cast/c/name/first", 3), edit(AT, "world/p/name/x", 3)], []],
    ["a place's name", [edit(AT, "world/p/name", 3)], ["First place in the world"]],
    ["a journal note's title or kind", [edit(AT, "notes/j/title", 8), edit(AT, "notes/j/kind", 8)], []],
    ["a journal note's body", [edit(AT, "notes/j/body", 8)], ["First journal entry"]],
    ["a mood picture's picture", [edit(AT, "mood/m/image", 36)], ["First mood picture"]],
  ])("milestones from %s", (_, entries, labels) => {
    expect(summarize(record(entries), { j: "thoughts" }).milestones.map((m) => m.label)).toEqual(labels);
  });

  // The screen the notebook was left on is kept in the book, and is no writing; its neighbours
  // in the book are.
  test.each([
    ["vowletScreenSeen", false],
    ["storyStep", false],
    ["selectedCastId", false],
    ["selectedPlaceId", false],
    ["vowlet", true],
    ["workingTitle", true],
    ["story/sentence", true],
    ["cast/c/wantsMost", true],
  ])("an edit of %s is writing: %s", (path, writing) => {
    expect(isWriting({ kind: "edit", path })).toBe(writing);
    expect(isWriting({ kind: "remove", path })).toBe(writing);
    expect(summarize(record([edit(AT, path, 7)])).days[0]?.typed ?? 0).toBe(writing ? 7 : 0);
  });
});

test("busy levels: four levels over eight days, a day of removals as busy as its removals", () => {
  const day = (d: number) => `2025-03-0${d}T10:00:00.000Z`;
  const days = [1, 2, 3, 4, 5, 6, 7].map((d) => edit(day(d), "story/sentence", d - 1));
  const s = summarize(record([...days, entry("remove", day(8), "story/paragraph", { removed: 1000 })]));
  expect(s.days.map((d) => d.level)).toEqual([1, 1, 1, 2, 2, 3, 3, 4]);
});

test.each<[string, unknown]>([
  ["null", null],
  ["a number", 7],
  ["a text", "edit"],
  ["a kind that is not text", { at: "2025-03-05T10:00:00.000Z", kind: 5, path: "story/sentence", added: 50 }],
  ["a path that is not text", { at: "2025-03-05T10:00:00.000Z", kind: "edit", path: ["story"], added: 50 }],
  ["a time that is not text", { at: 1741168800000, kind: "edit", path: "story/sentence", added: 50 }],
])("a history entry that is %s is left out", (_, hostile) => {
  const s = summarize(record([hostile]));
  expect({ saves: s.saves, days: s.days, milestones: s.milestones }).toEqual({ saves: 0, days: [], milestones: [] });
});

test("counts that are not numbers count nothing, and a list of entries that is not a list is empty", () => {
  const AT = "2025-03-05T10:00:00.000Z";
  const s = summarize(record([{ at: AT, kind: "edit", path: "story/sentence", added: "50", removed: "9" }]));
  expect(s.days[0]).toMatchObject({ saves: 1, added: 0, removed: 0, typed: 0 });
  expect(s.milestones).toEqual([]);
  expect(summarize({ check: null, entries: { 0: "x" }, head: 7 } as unknown as WorkRecord)).toMatchObject({ saves: 0, recordId: null, intact: false });
});
