// Where the focus goes once the save dialog of Make PDF is answered: Make PDF is gone with its
// dialog, so the focus goes back to where the writer was before Show Your Work, or to the
// screen's start, and it is focused anew so that a screen reader hears where it is.
import { act, fireEvent, render, screen } from "@testing-library/react";
import { useState } from "react";
import { afterEach, beforeEach, describe, expect, test, vi } from "vitest";
import { defaultBook } from "../book";
import { makeRecordOfWork } from "../workRecord/makeRecordOfWork";
import { ShowWorkDialog } from "../workRecord/ShowWorkDialog";
import type { RecordSaved } from "../workRecord/showYourWork";
import { shownScreenStart } from "./useScreenStart";

// The run of Show Your Work, its save dialog open until the test answers it.
const run = vi.hoisted(() => ({ showYourWork: vi.fn<(...args: unknown[]) => Promise<RecordSaved | null>>() }));
vi.mock("../workRecord/showYourWork", () => run);

let answer: { save(saved: RecordSaved | null): void; fail(error: Error): void };
beforeEach(() => {
  run.showYourWork.mockReset();
  run.showYourWork.mockImplementation(
    () => new Promise((resolve, reject) => (answer = { save: resolve, fail: reject })),
  );
});
afterEach(() => vi.restoreAllMocks());

/** A screen with its heading and two controls, and Show Your Work's dialog when asked for. */
function Page() {
  const [open, setOpen] = useState(false);
  const make = (full: boolean) =>
    void makeRecordOfWork(full, {
      path: "/b/Field.vesperline",
      book: defaultBook(1),
      closeDialog: () => setOpen(false),
      flush: async () => true,
      say: () => undefined,
      focusInstead: shownScreenStart,
    });
  return (
    <>
      <main className="screen">
        <h1>Story</h1>
        <button type="button">Cast</button>
        <button type="button">Notes</button>
      </main>
      <button type="button" onClick={() => setOpen(true)}>
        Show Your Work
      </button>
      {open && <ShowWorkDialog onMake={make} onClose={() => setOpen(false)} />}
    </>
  );
}

/** Opens the dialog with the focus on `writerAt` (nowhere when null), and chooses Make PDF. */
async function makePdfFrom(writerAt: string | null) {
  render(<Page />);
  if (writerAt !== null) screen.getByRole("button", { name: writerAt }).focus();
  // Asked for as the menu asks (a click sent to it moves no focus): the focus stays where the
  // writer was until the dialog takes it.
  fireEvent.click(screen.getByRole("button", { name: "Show Your Work" }));
  expect(screen.getByRole("radio", { name: /^Summary/ })).toHaveFocus();
  await act(async () => fireEvent.click(screen.getByRole("button", { name: "Make PDF" })));
  expect(screen.queryByRole("dialog")).toBeNull();
  expect(run.showYourWork).toHaveBeenCalledTimes(1);
  const focused = vi.fn();
  document.addEventListener("focusin", focused);
  return focused;
}

// How the save dialog ends: a file written, a cancel, a failure.
const answers: [string, () => void][] = [
  ["a save", () => answer.save({ opened: true, path: "/r/Field.pdf" })],
  ["a cancel", () => answer.save(null)],
  ["a failure", () => answer.fail(new Error("disk full"))],
];

describe.each(answers)("after the save dialog ends with %s", (_name, end) => {
  test("the control the writer was on has the focus, focused anew", async () => {
    const focused = await makePdfFrom("Cast");
    const cast = screen.getByRole("button", { name: "Cast" });
    await act(async () => end());
    expect(document.activeElement).toBe(cast);
    expect(focused).toHaveBeenCalledTimes(1);
  });

  test("when the writer was on nothing, the screen's heading has the focus", async () => {
    await makePdfFrom(null);
    await act(async () => end());
    expect(document.activeElement).toBe(screen.getByRole("heading", { name: "Story" }));
  });

  test("when the writer went elsewhere meanwhile, the focus stays there", async () => {
    const focused = await makePdfFrom("Cast");
    const notes = screen.getByRole("button", { name: "Notes" });
    notes.focus();
    await act(async () => end());
    expect(document.activeElement).toBe(notes);
    expect(focused).toHaveBeenCalledTimes(1);
  });
});
