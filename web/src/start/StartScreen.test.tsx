import { render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, test, vi } from "vitest";
import type { RecentBook } from "../book";
import { recentMeta, StartScreen } from "./StartScreen";

function setup(recent: RecentBook[] = [], wipNumber = 7) {
  const handlers = { onCreate: vi.fn(), onPickStyle: vi.fn(), onOpenRecent: vi.fn(), onOpenFile: vi.fn() };
  render(<StartScreen wipNumber={wipNumber} initialAuthor="Ann Author" recent={recent} {...handlers} />);
  return { ...handlers, user: userEvent.setup() };
}

describe("the new-notebook form", () => {
  test("creates with the default title, the trimmed author and the picked style", async () => {
    const { onCreate, onPickStyle, user } = setup();
    const title = screen.getByPlaceholderText("WIP No. 07");
    expect(title).toHaveFocus();
    await user.type(title, "   ");
    await user.clear(screen.getByDisplayValue("Ann Author"));
    await user.type(screen.getByPlaceholderText("Your name"), "  Bea  ");
    await user.click(screen.getByRole("radio", { name: "Claret" }));
    expect(onPickStyle).toHaveBeenCalledWith("claret");
    expect(screen.getByRole("radio", { name: "Claret" })).toHaveAttribute("aria-checked", "true");
    await user.click(screen.getByRole("button", { name: "Create Notebook…" }));
    expect(onCreate).toHaveBeenCalledExactlyOnceWith("WIP No. 07", "Bea", "claret");
  });

  test("Enter in the title field creates with the typed title and the first style", async () => {
    const { onCreate, user } = setup([], 123);
    await user.type(screen.getByPlaceholderText("WIP No. 123"), "  Night Train {Enter}");
    expect(onCreate).toHaveBeenCalledExactlyOnceWith("Night Train", "Ann Author", "notebook");
  });

  test("arrow keys move the pick along the swatches and wrap around", async () => {
    const { onPickStyle, user } = setup();
    screen.getByRole("radio", { name: "Black" }).focus();
    await user.keyboard("{ArrowLeft}");
    expect(screen.getByRole("radio", { name: "Forest" })).toHaveFocus();
    await user.keyboard("{ArrowRight}{ArrowDown}");
    expect(screen.getByRole("radio", { name: "Oxblood" })).toHaveAttribute("aria-checked", "true");
    expect(onPickStyle.mock.calls.map(([id]) => id)).toEqual(["forest", "notebook", "oxblood"]);
  });

  test("offers the four styles and a tile that does nothing", () => {
    setup();
    expect(screen.getAllByRole("radio").map((r) => r.textContent)).toEqual(["Black", "Oxblood", "Claret", "Forest"]);
    expect(screen.getByText("more soon").closest(".start-style")).toHaveAttribute("aria-hidden", "true");
  });
});

describe("the recent notebooks", () => {
  test("an empty list says so", () => {
    setup();
    expect(screen.getByText("Your Notebooks will show up here once you've made one.")).toBeInTheDocument();
  });

  test("each entry opens its path; an untitled one reads —", async () => {
    const recent = [
      { path: "/b/Night Train.vesperline", openedAt: new Date().toISOString(), title: "Night Train", author: "Ann" },
      { path: "/b/x.vesperline", openedAt: "not a time", title: "", author: "" },
    ];
    const { onOpenRecent, onOpenFile, user } = setup(recent);
    const list = screen.getByRole("list");
    const items = within(list).getAllByRole("button");
    expect(items[0]).toHaveAttribute("data-tip", "/b/Night Train.vesperline");
    expect(items[0]).toHaveTextContent("Night Trainby Ann · opened today");
    expect(items[1]).toHaveTextContent(/^—$/);
    await user.click(items[1]!);
    expect(onOpenRecent).toHaveBeenCalledExactlyOnceWith("/b/x.vesperline");
    await user.click(screen.getByRole("button", { name: "Open a Notebook file…" }));
    expect(onOpenFile).toHaveBeenCalledOnce();
  });

  test.each([
    ["author and age", "Ann", "2026-03-20T08:00:00.000Z", "by Ann · opened today"],
    ["the age alone", " ", "2026-03-18T08:00:00.000Z", "opened 2 days ago"],
    ["the author alone", "Ann", "someday", "by Ann"],
  ])("the second line holds %s", (_, author, openedAt, meta) => {
    const now = new Date("2026-03-20T09:00:00.000Z");
    expect(recentMeta({ path: "/p", title: "T", author, openedAt }, now)).toBe(meta);
  });
});
