// A notebook whose lists hold what is not a card, a picture or a note (null, a number, a text, a
// record of the wrong shape, a second member under an id already taken), or whose lists, story
// and texts are not what they should be at all, never blanks the window: every page shows the
// members it can read, and what it cannot read goes back to the file as it was stored.
import { act, render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeEach, describe, expect, test } from "vitest";
import { installHostDouble, type HostDouble } from "../../test/support/hostDouble";
import { App } from "./App";

const PATH = "/home/w/Books/Odd.vesperline";
const PICTURE = "data:image/webp;base64,UklGRg==";
const T = "2026-01-01T00:00:00.000Z";

const ADA = { id: "c1", createdAt: T, updatedAt: T, name: "Ada", role: "pilot", image: null, position: 0, playedBy: "", wantsMost: "", internalConflict: "", externalConflict: "" };
const HARBOUR = { id: "p1", createdAt: T, updatedAt: T, name: "Harbour", role: "home", image: null, position: 0, description: "" };
const MOOD = { id: "m1", createdAt: T, updatedAt: T, image: "pic", caption: "", position: 0 };
const SYNOPSIS = { id: "n1", createdAt: T, updatedAt: T, kind: "synopsis", title: "Synopsis", body: "<p>Kept words</p>", position: 0, open: true, linkedCardId: null };

/** Members of a list that are not what the list is for. */
const ODD_MEMBERS: [string, unknown][] = [
  ["null", null],
  ["a number", 7],
  ["a text", "stray"],
  ["true", true],
  ["a list", [1, "two"]],
  ["an empty record", {}],
  [
    "a record of the wrong types",
    { id: 5, kind: 9, name: 6, title: {}, role: [], image: 8, body: 3, open: "yes", linkedCardId: 4, position: "x", description: 1, wantsMost: null, createdAt: 2 },
  ],
  ["a record with a text id and nothing else", { id: "lonely" }],
];

/** Stored values of whole parts that are not what the part is for. */
const ODD_PARTS: [string, unknown][] = [
  ["a text", "stray"],
  ["a number", 12],
  ["a record", { id: "c1", url: "https://music.example.com/x" }],
  ["true", true],
];

type Stored = Record<string, unknown>;

function notebook(fields: Stored): Stored {
  return {
    wipNumber: 3,
    workingTitle: "Odd Book",
    author: "Ann",
    vowletScreenSeen: true,
    story: { sentence: "A girl finds a map.", twoSentences: "", paragraph: "", firstLine: "" },
    cast: [ADA],
    selectedCastId: "c1",
    world: [HARBOUR],
    selectedPlaceId: "p1",
    mood: [MOOD],
    playlist: { url: "", label: "" },
    notes: [SYNOPSIS],
    ...fields,
  };
}

const CASES: [string, Stored][] = [
  ...ODD_MEMBERS.map(([name, odd]): [string, Stored] => [
    `${name} in every list`,
    notebook({ cast: [odd, ADA], world: [odd, HARBOUR], mood: [odd, MOOD], notes: [odd, SYNOPSIS] }),
  ]),
  [
    "a second member under the id of the first in every list",
    notebook({
      cast: [ADA, { ...ADA, name: "Twin" }],
      world: [HARBOUR, { ...HARBOUR, name: "Twin" }],
      mood: [MOOD, { ...MOOD, image: "other" }],
      notes: [SYNOPSIS, { ...SYNOPSIS, body: "<p>Twin</p>" }],
    }),
  ],
  ...ODD_PARTS.map(([name, odd]): [string, Stored] => [
    `${name} for the cast, the world, the mood pictures and the notes`,
    notebook({ cast: odd, world: odd, mood: odd, notes: odd }),
  ]),
  ...ODD_PARTS.map(([name, odd]): [string, Stored] => [`${name} for the story and the playlist`, notebook({ story: odd, playlist: odd })]),
  ["story steps and a playlist of the wrong types", notebook({ story: { sentence: 5, twoSentences: null, paragraph: ["x"] }, playlist: { url: 5, label: [] } })],
  [
    "selections that name an odd member or are not texts",
    notebook({ cast: [{ id: 0 }, ADA], selectedCastId: 0, world: [{ id: 9 }, HARBOUR], selectedPlaceId: 9 }),
  ],
  ["texts of the wrong types at the top", notebook({ workingTitle: 12, author: null, vowlet: ["x"], storyStep: "1", binderStyle: 4, wipNumber: "x" })],
];

let host: HostDouble;
let stored: Stored;

beforeEach(() => {
  localStorage.clear();
  host = installHostDouble((command) => {
    switch (command) {
      case "recent_books":
        return [];
      case "next_wip_number":
        return 4;
      case "plugin:dialog|open":
        return PATH;
      case "book_open":
        return { state: JSON.stringify(stored), images: { pic: PICTURE } };
      default:
        return null;
    }
  });
});

afterEach(() => {
  host.remove();
});

const isRecord = (value: unknown): value is Stored => typeof value === "object" && value !== null && !Array.isArray(value);
const holds = (list: unknown, id: string) => Array.isArray(list) && list.some((member) => isRecord(member) && member.id === id);

describe.each(CASES)("a notebook with %s", (_, book) => {
  test("shows every page with what it can read, and keeps the rest in the file", { timeout: 60_000 }, async () => {
    stored = book;
    const user = userEvent.setup();
    const visit = (name: string) => user.click(screen.getByRole("button", { name }));
    render(<App />);
    await screen.findByText("Your Notebooks will show up here once you've made one.");
    await act(async () => host.emit("menu", "open-notebook"));
    await screen.findByRole("heading", { level: 1 });

    await visit("Open Notebook");
    expect(screen.getByRole("button", { name: "STORY" })).toHaveAttribute("aria-current", "page");
    await visit("CAST");
    if (holds(book.cast, "c1")) expect(screen.getByRole("button", { name: /^Ada/ })).toBeInTheDocument();
    await visit("WORLD");
    if (holds(book.world, "p1")) expect(screen.getByRole("button", { name: /^Harbour/ })).toBeInTheDocument();
    await visit("MOOD");
    if (holds(book.mood, "m1")) expect(screen.getByRole("button", { name: "See picture 1 whole" })).toBeInTheDocument();
    expect(screen.queryByRole("button", { name: "See picture 2 whole" })).toBeNull();
    await visit("NOTES");
    await screen.findByRole("navigation", { name: "Notes pages" }, { timeout: 20_000 });
    if (holds(book.notes, "n1")) expect(await screen.findByText("Kept words", {}, { timeout: 10_000 })).toBeInTheDocument();

    await visit("Board");
    const board = screen.getByRole("main");
    if (holds(book.cast, "c1")) expect(within(board).getByRole("button", { name: "Ada" })).toBeInTheDocument();
    await visit("Focus");
    await screen.findByRole("button", { name: "Back to the full Notebook" });
    if (holds(book.cast, "c1")) expect(screen.getByRole("button", { name: /Ada/ })).toBeInTheDocument();
    await visit("Back to the full Notebook");
    await screen.findByRole("button", { name: "Board" });

    // Nothing went wrong on the way.
    expect(screen.queryByRole("alert")).toBeNull();

    await act(async () => host.emit("menu", "save"));
    await screen.findByRole("status");
    const saves = host.calls.filter((call) => call.command === "book_save");
    const written = saves.length > 0 ? (JSON.parse((saves.at(-1)!.args.request as { state: string }).state) as Stored) : book;
    // Nothing was edited: the cards and pictures go back as stored; the notes gain their sections
    // and card notes behind the stored ones, which stay as they were.
    for (const key of ["cast", "world", "mood"]) expect(written[key], key).toEqual(book[key]);
    if (Array.isArray(book.notes)) expect((written.notes as unknown[]).slice(0, book.notes.length)).toEqual(book.notes);
    else expect(written.notes).toEqual(book.notes);
    // A stored playlist record keeps its link and name, and nothing else.
    const playlist = isRecord(book.playlist) ? { url: book.playlist.url ?? "", label: book.playlist.label ?? "" } : book.playlist;
    expect(written.playlist).toEqual(playlist);
    if (isRecord(book.story)) expect(written.story).toMatchObject(book.story);
    else expect(written.story).toEqual(book.story);
    for (const key of ["workingTitle", "author", "vowlet", "storyStep", "binderStyle", "wipNumber", "selectedCastId", "selectedPlaceId"]) {
      if (key in book) expect(written[key], key).toEqual(book[key]);
    }
  });
});
