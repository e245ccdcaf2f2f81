// The summary's figures that do not depend on the computer's time zone: milestones, move pairs,
// what counts as writing and as pasted, busy levels, and histories no host would write.
import { describe, expect, test } from "vitest";
import { summarize, type WorkRecord, type WorkRecordEntry } from "./workRecord";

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
