import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, test, vi } from "vitest";
import { NotebookCover, parseWipNumber } from "./NotebookCover";

function setup(opened: boolean, author = "") {
  const handlers = { onRename: vi.fn(), onAuthor: vi.fn(), onWip: vi.fn(), onOpen: vi.fn() };
  render(<NotebookCover wipNumber={7} title="Night Train" author={author} opened={opened} {...handlers} />);
  return { ...handlers, user: userEvent.setup() };
}

test.each([
  ["042", 42],
  ["7", 7],
  ["000", null],
  ["0", null],
  ["", null],
])("the WIP number text %j saves %s", (text, number) => {
  expect(parseWipNumber(text)).toBe(number);
});

describe("NotebookCover", () => {
  test("a new notebook welcomes and opens only through its buttons", async () => {
    const { onOpen, user } = setup(false);
    expect(screen.getByText("Your novel starts here.")).toBeInTheDocument();
    expect(screen.getByText("WIP · NO. 07")).toBeInTheDocument();
    await user.click(screen.getByRole("heading", { level: 1, name: /Night Train/ }));
    expect(onOpen).not.toHaveBeenCalled();
    await user.click(screen.getByRole("button", { name: "Open the Notebook" }));
    await user.click(screen.getByRole("button", { name: "Open Notebook" }));
    expect(onOpen).toHaveBeenCalledTimes(2);
  });

  test("once the vowlet was seen the cover itself opens, but not its title or stamps", async () => {
    const { onOpen, user } = setup(true, "ann");
    expect(screen.queryByText("Your novel starts here.")).toBeNull();
    await user.click(screen.getByText("Night Train"));
    await user.click(screen.getByText("ANN"));
    await user.click(screen.getByText("WIP · NO. 07"));
    expect(onOpen).not.toHaveBeenCalled();
    await user.click(document.querySelector(".fresh-notebook")!);
    expect(onOpen).toHaveBeenCalledOnce();
  });

  test("edits go to their handlers; a WIP number of 000 is refused", async () => {
    const { onRename, onAuthor, onWip, user } = setup(true);
    await user.dblClick(screen.getByText("Night Train"));
    await user.keyboard("Day Train{Enter}");
    expect(onRename).toHaveBeenCalledWith("Day Train");

    await user.dblClick(screen.getByText("YOUR NAME"));
    await user.keyboard("Bea{Enter}");
    expect(onAuthor).toHaveBeenCalledWith("Bea");

    await user.dblClick(screen.getByText("WIP · NO. 07"));
    await user.keyboard("000{Enter}");
    await user.dblClick(screen.getByText("WIP · NO. 07"));
    await user.keyboard("042{Enter}");
    expect(onWip).toHaveBeenCalledExactlyOnceWith(42);
  });
});
