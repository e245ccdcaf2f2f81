import { createEvent, fireEvent, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, test, vi } from "vitest";
import { newCastMember, type CastMember } from "../book";
import { interfaceText } from "../text";
import { CardGrid } from "./CardGrid";
import { ownersPerTest } from "../../test/support/pageOwners";

const { render } = ownersPerTest();

const labels = { ...interfaceText.ui.cast, add: interfaceText.ui.cast.addSomeone };

function cards(kinds: string): CastMember[] {
  // One letter per card: N named, P a picture only, _ neither.
  return [...kinds].map((kind, position) => ({
    ...newCastMember(),
    id: `c${position}`,
    position,
    name: kind === "N" ? `Name ${position}` : "  ",
    image: kind === "P" ? `pic${position}` : null,
  }));
}

function renderGrid(items: CastMember[]) {
  const props = {
    items,
    labels,
    selectedId: null,
    images: {},
    onSelect: vi.fn(),
    onAdd: vi.fn(),
    onMove: vi.fn(),
    onDelete: vi.fn(),
  };
  const view = render(<CardGrid {...props} />);
  return { ...props, ...view };
}

// The card ids in grid order, with "|" where the board divider stands.
function gridOrder(container: HTMLElement): string {
  return [...container.querySelectorAll(".card-tile, .card-board-note")]
    .map((element) => (element.classList.contains("card-board-note") ? "|" : element.getAttribute("data-card")))
    .join(" ");
}

describe("the board divider", () => {
  test.each([
    ["five named cards: between the fourth and the fifth", "NNNNN", "c0 c1 c2 c3 | c4"],
    ["four named cards and nothing after: none", "NNNN", "c0 c1 c2 c3"],
    ["a card with neither name nor picture moves it one further", "NN_NNN", "c0 c1 c2 c3 c4 | c5"],
    ["the card that makes four is last: none", "NN_NN", "c0 c1 c2 c3 c4"],
    ["a picture counts like a name", "PNPN_", "c0 c1 c2 c3 | c4"],
  ])("%s", (_name, kinds, order) => {
    const { container } = renderGrid(cards(kinds));
    expect(gridOrder(container)).toBe(order);
  });
});

function dataTransfer(types: string[] = []) {
  const data = new Map<string, string>();
  for (const type of types) data.set(type, "");
  return {
    get types() {
      return [...data.keys()];
    },
    files: [] as unknown as FileList,
    effectAllowed: "all",
    dropEffect: "none",
    setData: (type: string, value: string) => data.set(type, value),
    getData: (type: string) => data.get(type) ?? "",
  };
}

describe("reordering by dragging", () => {
  test("dragging the first card onto the third moves it there and marks the drag meanwhile", () => {
    const { container, onMove } = renderGrid(cards("NNN"));
    const tiles = container.querySelectorAll(".card-tile");
    const transfer = dataTransfer();
    fireEvent.dragStart(tiles[0]!, { dataTransfer: transfer });
    expect(transfer.types).toContain("application/x-vesperline-reorder");
    fireEvent.dragOver(tiles[2]!, { dataTransfer: transfer });
    expect(tiles[0]).toHaveClass("is-dragging");
    expect(tiles[2]).toHaveClass("is-drop-target");
    fireEvent.drop(tiles[2]!, { dataTransfer: transfer });
    fireEvent.dragEnd(tiles[0]!, { dataTransfer: transfer });
    expect(onMove.mock.calls).toEqual([[0, 2]]);
    expect(container.querySelector(".is-dragging, .is-drop-target")).toBeNull();
  });

  test("a tile dropped on itself, and files from outside, move nothing; the files' default is prevented", () => {
    const { container, onMove } = renderGrid(cards("NN"));
    const tiles = container.querySelectorAll(".card-tile");
    fireEvent.dragStart(tiles[1]!, { dataTransfer: dataTransfer() });
    fireEvent.drop(tiles[1]!, { dataTransfer: dataTransfer() });
    fireEvent.dragEnd(tiles[1]!);
    const drop = createEvent.drop(tiles[0]!, { dataTransfer: dataTransfer(["Files"]) });
    fireEvent(tiles[0]!, drop);
    expect(drop.defaultPrevented).toBe(true);
    expect(onMove).not.toHaveBeenCalled();
  });
});

test("the delete question names the card by its trimmed name, or 'this person'; the button says Unnamed", async () => {
  const user = userEvent.setup();
  const items = cards("N_");
  items[0] = { ...items[0]!, name: "  Ann  " };
  const { onDelete } = renderGrid(items);
  await user.click(screen.getByRole("button", { name: "More options for Unnamed" }));
  await user.click(screen.getByRole("menuitem", { name: "Delete" }));
  expect(screen.getByRole("alertdialog")).toHaveTextContent("Deleting this person here also removes them from Notes. Continue?");
  await user.keyboard("{Escape}");
  await user.click(screen.getByRole("button", { name: "More options for Ann" }));
  await user.click(screen.getByRole("menuitem", { name: "Delete" }));
  expect(screen.getByRole("alertdialog")).toHaveTextContent("Deleting Ann here also removes them from Notes.");
  await user.click(screen.getByRole("button", { name: "Yes" }));
  expect(onDelete.mock.calls).toEqual([["c0"]]);
}, 20_000);

test("no cards: the empty line under the add tile", async () => {
  const user = userEvent.setup();
  const { onAdd } = renderGrid([]);
  expect(screen.getByText("No one here yet. Add your first character.")).toBeInTheDocument();
  await user.click(screen.getByRole("button", { name: "add someone" }));
  expect(onAdd).toHaveBeenCalledOnce();
});

describe("a card's edit", () => {
  // A tile reads its menu's label once each time it is drawn.
  function countingLabels() {
    const drawn = { count: 0 };
    const menu = { ...labels.menu };
    Object.defineProperty(menu, "more", {
      get: () => {
        drawn.count += 1;
        return labels.menu.more;
      },
    });
    return { counted: { ...labels, menu }, drawn };
  }

  test.each([
    ["an answer the tile does not show draws no tile again", { wantsMost: "the sea" }, 0, "Name 1"],
    ["a name draws its own tile again, showing it", { name: "Ida" }, 1, "Ida"],
  ])("%s", (_name, fields, tilesDrawn, shownName) => {
    const { counted, drawn } = countingLabels();
    const items = cards("NNN");
    const props = { ...renderGrid(items), labels: counted };
    props.rerender(<CardGrid {...props} />);
    drawn.count = 0;
    const edited = items.map((card) => (card.id === "c1" ? { ...card, ...fields } : card));
    props.rerender(<CardGrid {...props} items={edited} />);
    expect(drawn.count).toBe(tilesDrawn);
    expect(props.container.querySelector('[data-card="c1"] .card-tile-name')).toHaveTextContent(shownName);
  });
});

test("the open card's tile is the current one, and only it", () => {
  const { rerender, ...props } = renderGrid(cards("NNN"));
  rerender(<CardGrid {...props} selectedId="c1" />);
  const current = [...document.querySelectorAll(".card-tile-main")].map((tile) => tile.getAttribute("aria-current"));
  expect(current).toEqual([null, "true", null]);
});

describe("a card's tile as its name changes", () => {
  test("is a new control for each name, read by its new name, and the old one goes", () => {
    const items = cards("_");
    const { rerender, ...props } = renderGrid(items);
    const unnamed = screen.getByRole("button", { name: "Unnamed" });
    const named = items.map((card) => ({ ...card, name: "Mara" }));
    rerender(<CardGrid {...props} items={named} />);
    const now = screen.getByRole("button", { name: "Mara" });
    expect(now).not.toBe(unnamed);
    expect(unnamed.isConnected).toBe(false);
    expect(screen.queryByRole("button", { name: "Unnamed" })).toBeNull();
  });
});
