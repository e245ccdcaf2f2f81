import { describe, expect, test } from "vitest";
import { defaultBook } from "../book";
import { withNoteBody } from "./NotesPlaceholderHost";

describe("withNoteBody", () => {
  const at = "2026-03-05T10:00:00.000Z";
  test("makes the synopsis note on the first change, then updates only its body and time", () => {
    const empty = { ...defaultBook(), notes: [] };
    const made = withNoteBody(empty, "n1", "<p>a</p>", at);
    expect(made.notes).toEqual([
      { id: "n1", createdAt: at, updatedAt: at, kind: "synopsis", title: "Synopsis", body: "<p>a</p>", position: 0, open: true, linkedCardId: null },
    ]);
    const other = { ...made.notes[0]!, id: "n2", kind: "outline" as const, body: "<p>keep</p>" };
    const changed = withNoteBody({ ...made, notes: [...made.notes, other] }, "n1", "", "2026-03-06T10:00:00.000Z");
    expect(changed.notes.map((note) => [note.id, note.body, note.updatedAt, note.createdAt])).toEqual([
      ["n1", "", "2026-03-06T10:00:00.000Z", at],
      ["n2", "<p>keep</p>", at, at],
    ]);
    expect(empty.notes).toEqual([]);
  });
});
