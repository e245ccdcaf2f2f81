import { act, fireEvent, screen, within } from "@testing-library/react";
import type { Editor } from "@tiptap/core";
import { useState } from "react";
import userEvent from "@testing-library/user-event";
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, test, vi } from "vitest";
import { driveClock } from "../../test/support/drivenClock";
import { defaultBook, newCastMember, type BookDocument } from "../book";
import { NotesPage, SAVED_LINE_MS, type NotesPageProps } from "./NotesPage";
import { entryDate, newNote, normalizeNotes, type CardNoteKind } from "../book/notesModel";
import { moveCard } from "../book/notesEdits";
import { ownersPerTest } from "../../test/support/pageOwners";

const { owners, render } = ownersPerTest();
const outlineTemplates = () => owners().program.outlineTemplates;
const lastNotesSection = () => owners().program.lastNotesSection;

function setup(draft: BookDocument = normalizeNotes(defaultBook())) {
  const handlers = {
    onChangeNote: vi.fn(),
    onDeleteNote: vi.fn(),
    onChangeCast: vi.fn(),
    onChangePlace: vi.fn(),
    onChangeParagraph: vi.fn(),
    onAddImage: vi.fn(() => "picture"),
    onAddCard: vi.fn(() => "new-note"),
    onMoveCard: vi.fn(),
    onTab: vi.fn(),
    onDone: vi.fn(),
  } satisfies Partial<NotesPageProps>;
  const view = render(<NotesPage draft={draft} images={{}} builtPages={[1, 2, 3, 4, 5]} {...handlers} />);
  return { ...handlers, view, user: userEvent.setup({ advanceTimers: (ms) => void (vi.isFakeTimers() && vi.advanceTimersByTime(ms)) }) };
}

const title = () => screen.getByRole("heading", { level: 1 }).textContent;

const noHandlers = {
  onChangeNote: () => {},
  onDeleteNote: () => {},
  onChangeCast: () => {},
  onChangePlace: () => {},
  onChangeParagraph: () => {},
  onAddImage: () => "picture",
  onAddCard: () => "",
  onTab: () => {},
  onDone: () => {},
};

// jsdom lays out no text: a range gets the empty box an element gets, so that an editor can
// scroll its caret into view (as a template added below the outline does).
beforeAll(() => {
  Range.prototype.getClientRects = () => [] as unknown as DOMRectList;
  Range.prototype.getBoundingClientRect = () => document.body.getBoundingClientRect();
});
afterAll(() => {
  Reflect.deleteProperty(Range.prototype, "getClientRects");
  Reflect.deleteProperty(Range.prototype, "getBoundingClientRect");
});

beforeEach(() => {
  localStorage.clear();
});
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

// Each test builds real editors, which takes a while on a busy machine.
describe("NotesPage", { timeout: 30_000 }, () => {
  test("shows the chosen section and starts there the next time", async () => {
    const { user, view } = setup();
    expect(title()).toBe("Synopsis");
    expect(screen.getByLabelText("Your story in a paragraph")).toBeInTheDocument();
    const nav = screen.getByRole("navigation", { name: "Notes pages" });
    await user.click(within(nav).getByRole("button", { name: "Open questions" }));
    expect(title()).toBe("Open questions");
    const shownNav = screen.getByRole("navigation", { name: "Notes pages" });
    expect(within(shownNav).getByRole("button", { name: "Open questions" })).toHaveAttribute("aria-current", "page");
    expect(screen.getByLabelText("Open questions")).toHaveClass("note-text");
    view.unmount();
    setup();
    expect(title()).toBe("Open questions");
  });

  test("a section chosen from the keyboard leaves the focus on its link in the spread drawn anew", async () => {
    const { user } = setup();
    const nav = () => screen.getByRole("navigation", { name: "Notes pages" });
    within(nav()).getByRole("button", { name: "Outline" }).focus();
    await user.keyboard("{Enter}");
    expect(title()).toBe("Outline");
    expect(within(nav()).getByRole("button", { name: "Outline" })).toHaveFocus();
  });

  test("New entry reports a dated toggle first in the thoughts", async () => {
    lastNotesSection().set("thoughts");
    const draft = normalizeNotes(defaultBook());
    const thoughts = draft.notes.find((n) => n.kind === "thoughts")!;
    const { user, onChangeNote } = setup(draft);
    await user.click(screen.getByRole("button", { name: /^\+ New entry · [A-Z][a-z]{2} \d{1,2}$/ }));
    const [id, fields] = onChangeNote.mock.calls.at(-1)!;
    expect(id).toBe(thoughts.id);
    // The toggle, then the empty line the editor always keeps last.
    expect(fields.body).toBe(`<details open=""><summary>${entryDate()}</summary><div data-type="detailsContent"><p></p></div></details><p></p>`);
    expect(fields.updatedAt).toMatch(/Z$/);
  });

  test("a template is saved with its trimmed name and confirmed for five seconds", async () => {
    driveClock();
    lastNotesSection().set("outline");
    const { user } = setup();
    await user.click(screen.getByRole("button", { name: "+ Create a template" }));
    const dialog = screen.getByRole("dialog", { name: "Create a template" });
    const name = within(dialog).getByLabelText("Name it");
    expect(name).toHaveFocus();

    await user.click(within(dialog).getByRole("button", { name: "Save template" }));
    expect(within(dialog).getByRole("alert")).toHaveTextContent("Give it a name to save it.");
    expect(name).toHaveAttribute("aria-invalid", "true");
    expect(name).toHaveFocus();
    expect(outlineTemplates().list()).toEqual([]);

    await user.type(name, "  Plot  ");
    expect(within(dialog).queryByRole("alert")).toBeNull();
    await user.click(within(dialog).getByRole("button", { name: "Save template" }));
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(outlineTemplates().list().map((t) => [t.name, t.html])).toEqual([["Plot", ""]]);
    expect(screen.getByRole("status")).toHaveTextContent("Saved “Plot”. It’s under Use a template, in every book.");
    act(() => {
      vi.advanceTimersByTime(SAVED_LINE_MS);
    });
    expect(screen.queryByRole("status")).toBeNull();
  });

  test("a template that cannot be stored is not confirmed as saved", async () => {
    lastNotesSection().set("outline");
    const { user } = setup();
    vi.spyOn(Storage.prototype, "setItem").mockImplementation(() => {
      throw new Error("The quota has been exceeded.");
    });
    await user.click(screen.getByRole("button", { name: "+ Create a template" }));
    await user.type(screen.getByLabelText("Name it"), "Plot");
    await user.click(screen.getByRole("button", { name: "Save template" }));
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(screen.queryByRole("status")).toBeNull();
  });

  test("closing a changed template asks first; Escape or Keep editing hides the question, the focus back where it was", async () => {
    lastNotesSection().set("outline");
    const { user } = setup();
    await user.click(screen.getByRole("button", { name: "+ Create a template" }));
    await user.keyboard("{Escape}");
    expect(screen.queryByRole("dialog")).toBeNull();

    await user.click(screen.getByRole("button", { name: "+ Create a template" }));
    await user.type(screen.getByLabelText("Name it"), "Arc");
    await user.keyboard("{Escape}");
    expect(screen.getByRole("button", { name: "Keep editing" })).toHaveAccessibleDescription("Throw this template away?");
    expect(screen.getByRole("button", { name: "Keep editing" })).toHaveFocus();
    await user.keyboard("{Escape}");
    expect(screen.queryByText("Throw this template away?")).toBeNull();
    expect(screen.getByLabelText("Name it")).toHaveFocus();
    await user.keyboard("{Escape}");
    await user.click(screen.getByRole("button", { name: "Keep editing" }));
    expect(screen.getByLabelText("Name it")).toHaveFocus();
    await user.click(screen.getByRole("button", { name: "Discard" }));
    await user.click(screen.getByRole("button", { name: "Discard" }));
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(outlineTemplates().list()).toEqual([]);
  });

  test("a template picked into an outline that has text follows it, exactly as the template holds it, caret at the end", async () => {
    lastNotesSection().set("outline");
    const template = '<details open=""><summary>Beat  one</summary><div data-type="detailsContent"><p data-hint="Why  now?"></p></div></details><p> after</p>';
    outlineTemplates().save({ name: "Beats", html: template });
    const base = normalizeNotes(defaultBook());
    const outline = base.notes.find((n) => n.kind === "outline")!;
    const draft = { ...base, notes: base.notes.map((n) => (n === outline ? { ...n, body: "<p>My  plan</p>" } : n)) };
    const { user, onChangeNote } = setup(draft);
    await user.click(screen.getByRole("button", { name: /^Use a template/ }));
    expect(screen.getByText("Adds below your outline. Nothing is replaced.")).toBeInTheDocument();
    await user.click(screen.getByRole("button", { name: "Beats" }));
    const [id, fields] = onChangeNote.mock.calls.at(-1)!;
    expect(id).toBe(outline.id);
    expect(fields.body).toBe(`<p>My  plan</p>${template}`);
    const editor = (screen.getByLabelText("Outline") as HTMLElement & { editor: Editor }).editor;
    expect(editor.state.selection.from).toBe(editor.state.doc.content.size - 1);
  });

  test("Alt+Shift+Up and Down on a card note's name move its card, nothing at the ends, and the name keeps the focus", async () => {
    lastNotesSection().set("characters");
    const cast = ["Ada", "Ben", "Cy"].map((name, position) => ({ ...newCastMember(), name, position }));
    const start = normalizeNotes({ ...defaultBook(), cast });
    const moves: [string, number, number][] = [];
    function Stateful() {
      const [draft, setDraft] = useState(start);
      const onMoveCard = (kind: CardNoteKind, from: number, to: number) => {
        moves.push([kind, from, to]);
        setDraft((current) => moveCard(current, kind, from, to));
      };
      return <NotesPage draft={draft} images={{}} builtPages={[1, 2, 3, 4, 5]} {...noHandlers} onMoveCard={onMoveCard} />;
    }
    render(<Stateful />);
    const head = (name: string) => screen.getByRole("button", { name });
    const order = () => screen.getAllByText(/^(Ada|Ben|Cy)$/).map((e) => e.textContent);
    const nextFrame = () => act(() => new Promise<void>((resolve) => requestAnimationFrame(() => resolve())));
    // The web view drops the focus of an element that the reorder moves in the document; jsdom
    // keeps it, so the press lets it go as the web view would.
    const press = (name: string, key: "ArrowUp" | "ArrowDown") => {
      head(name).focus();
      const notTaken = fireEvent.keyDown(head(name), { key, altKey: true, shiftKey: true });
      head(name).blur();
      return notTaken;
    };

    expect(press("Ada", "ArrowDown")).toBe(false);
    await nextFrame();
    expect(order()).toEqual(["Ben", "Ada", "Cy"]);
    expect(head("Ada")).toHaveFocus();

    expect(press("Ada", "ArrowUp")).toBe(false);
    await nextFrame();
    expect(order()).toEqual(["Ada", "Ben", "Cy"]);
    expect(head("Ada")).toHaveFocus();

    // At the ends the key is taken and nothing moves.
    expect(press("Ada", "ArrowUp")).toBe(false);
    expect(press("Cy", "ArrowDown")).toBe(false);
    // Without Alt it is an ordinary key.
    expect(fireEvent.keyDown(head("Ben"), { key: "ArrowUp", shiftKey: true })).toBe(true);
    expect(moves).toEqual([
      ["character", 0, 1],
      ["character", 1, 0],
    ]);
    expect(order()).toEqual(["Ada", "Ben", "Cy"]);
  });

  test("card notes: named toggles in cast order, a faded Unnamed, an orphan last with only its editor; add and delete", async () => {
    lastNotesSection().set("characters");
    const ada = { ...newCastMember(), name: "Ada" };
    const blank = newCastMember();
    const base = normalizeNotes({ ...defaultBook(), cast: [blank, ada] });
    const orphan = { ...newNote("character", "Gone", "", true, "missing") };
    const draft = { ...base, notes: [orphan, ...base.notes.map((n) => (n.linkedCardId === ada.id ? { ...n, open: true } : n))] };
    const { user, onAddCard, onDeleteNote, onChangeCast, onChangeNote } = setup(draft);

    const heads = screen.getAllByRole("button", { expanded: true }).concat(screen.getAllByRole("button", { expanded: false }));
    expect(screen.getAllByText(/^(Unnamed|Ada|Gone)$/).map((e) => e.textContent)).toEqual(["Unnamed", "Ada", "Gone"]);
    expect(heads.find((h) => h.textContent === "Unnamed")).toHaveClass("is-faded");

    const gone = document.querySelector(`[data-note="${orphan.id}"]`)!;
    expect(gone.querySelector(".notes-card-top")).toBeNull();
    expect(gone.querySelector(".note-text")).not.toBeNull();

    await user.type(screen.getByDisplayValue("Ada"), "m");
    expect(onChangeCast).toHaveBeenLastCalledWith(ada.id, { name: "Adam" });

    await user.click(screen.getByRole("button", { name: "Unnamed" }));
    const blankNote = base.notes.find((n) => n.linkedCardId === blank.id)!;
    expect(onChangeNote).toHaveBeenLastCalledWith(blankNote.id, { open: true });

    await user.click(screen.getByRole("button", { name: "+ Add someone" }));
    expect(onAddCard).toHaveBeenCalledWith("character");

    await user.click(screen.getByRole("button", { name: "More options for Ada" }));
    await user.click(screen.getByRole("menuitem", { name: "Delete" }));
    expect(screen.getByText("Deleting entries from here also removes them from the Cast page. Continue?")).toBeInTheDocument();
    await user.click(screen.getByRole("button", { name: "Yes" }));
    expect(onDeleteNote).toHaveBeenCalledWith(base.notes.find((n) => n.linkedCardId === ada.id)!.id);
  });
});
