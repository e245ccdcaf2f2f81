import { fireEvent, screen, within } from "@testing-library/react";
import { describe, expect, test, vi } from "vitest";
import { defaultBook, newCastMember, newMoodPicture, newPlace, type BookDocument } from "../book";
import { boardHandlers } from "../../test/support/boardHandlers";
import { Board } from "./Board";
import { slotMove } from "./BoardSlotRow";
import { ownersPerTest } from "../../test/support/pageOwners";

const { render } = ownersPerTest();

function draft(fields: Partial<BookDocument> = {}): BookDocument {
  return { ...defaultBook(2), workingTitle: "Night Ferry", ...fields };
}

const member = (name: string, image: string | null = null) => ({ ...newCastMember(), name, image });

describe("the board", () => {
  test("an empty book: five empty picture slots, the empty texts, and the cassette leads to the link field", () => {
    const on = boardHandlers();
    render(<Board draft={draft()} {...on} />);
    expect(screen.getAllByRole("button", { name: "Add a picture" })).toHaveLength(5);
    expect(screen.getAllByRole("button", { name: "Add someone" })).toHaveLength(4);
    expect(screen.getByRole("button", { name: "Add a vowlet" })).toHaveClass("is-empty");
    expect(screen.getByText("BY YOUR NAME")).toBeInTheDocument();
    fireEvent.click(screen.getByText("Your story in a sentence goes here."));
    fireEvent.click(screen.getByRole("button", { name: "Add a playlist link below" }));
    expect(on.onStory).toHaveBeenCalledWith(0);
    expect(on.onMood).toHaveBeenCalledWith(true);
  });

  test("the first five pictures and the first four people with a name or picture show", () => {
    const mood = Array.from({ length: 7 }, (_, i) => ({ ...newMoodPicture(`p${i}`), position: i }));
    const images = Object.fromEntries(mood.map((m, i) => [m.image, `blob:${i}`]));
    const cast = [member("Ada"), member(""), member("", "p0"), member("Bo"), member("Cy"), member("Di")];
    const on = boardHandlers();
    render(<Board draft={draft({ mood, images, cast, vowlet: "Simplify.", author: " ann lee " })} {...on} />);
    const frames = within(document.querySelector(".board-mosaic") as HTMLElement).getAllByRole("button");
    expect(frames.map((frame) => [frame.getAttribute("aria-label"), frame.querySelector("img")?.getAttribute("src")])).toEqual(
      [0, 1, 2, 3, 4].map((i) => [`Picture ${i + 1}`, `blob:${i}`]),
    );
    fireEvent.click(screen.getByRole("button", { name: "Picture 5" }));
    expect(on.onMood).toHaveBeenCalledWith(false);
    const strip = document.querySelector(".board-cast") as HTMLElement;
    expect(within(strip).getAllByRole("button").map((b) => b.getAttribute("aria-label"))).toEqual(["Ada", "Unnamed", "Bo", "Cy"]);
    expect(screen.getByText("BY ANN LEE")).toBeInTheDocument();
    fireEvent.click(screen.getByRole("button", { name: "Change vowlet" }));
    fireEvent.click(within(strip).getByRole("button", { name: "Bo" }));
    expect(on.onEditVowlet).toHaveBeenCalled();
    expect(on.onCast).toHaveBeenCalledWith(cast[3]!.id);
  });

  test("three people of whom one is blank: two chips and two empty slots; one place cannot be dragged", () => {
    render(<Board draft={draft({ cast: [member("Ada"), member("  "), member("Bo")], world: [{ ...newPlace(), name: "Pier" }] })} {...boardHandlers()} />);
    const strip = document.querySelector(".board-cast") as HTMLElement;
    expect(within(strip).getAllByRole("button", { name: "Add someone" })).toHaveLength(2);
    expect(strip.querySelector(".board-slot")).toHaveAttribute("draggable", "true");
    expect(document.querySelector(".board-world .board-slot")).toHaveAttribute("draggable", "false");
  });
});

test("a person dragged onto an empty slot moves to the place of the last person shown", () => {
  const on = boardHandlers();
  const cast = [member("Ada"), member(""), member("Bo"), member("Cy")];
  render(<Board draft={draft({ cast })} {...on} />);
  const slots = document.querySelectorAll(".board-cast .board-slot");
  const dataTransfer = { setData: vi.fn(), types: [] as string[], effectAllowed: "" };
  fireEvent.dragStart(slots[0]!, { dataTransfer });
  expect(slots[0]).toHaveClass("is-dragging");
  fireEvent.dragOver(slots[3]!, { dataTransfer });
  expect(slots[3]).toHaveClass("is-drop-target");
  fireEvent.drop(slots[3]!, { dataTransfer });
  fireEvent.dragEnd(slots[0]!, { dataTransfer });
  expect(on.onMoveCast).toHaveBeenCalledWith(0, 3);
  expect(slots[0]).not.toHaveClass("is-dragging");
});

describe("slotMove", () => {
  // Slots over the whole-list indexes 0, 2 and 3 (the item at 1 does not count for the board).
  const slots = [0, 2, 3].map((index) => ({ item: index, index }));
  test.each([
    ["onto another filled slot", 0, 2, [0, 3]],
    ["onto an empty slot: to the last filled place", 0, 3, [0, 3]],
    ["the last one onto an empty slot", 2, 3, null],
    ["onto itself", 1, 1, null],
  ])("%s", (_name, dragged, target, move) => {
    expect(slotMove(slots, dragged, target)).toEqual(move);
  });
});
