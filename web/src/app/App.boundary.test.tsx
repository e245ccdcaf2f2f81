// A screen that throws while it is drawn, or an edit that throws, never blanks the window: the
// notice says so, the notebook's cover (or the start screen) shows, the open book is kept as it
// was, and nothing is written that the user did not write.
import { act, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeEach, describe, expect, test, vi } from "vitest";
import { installHostDouble, type HostDouble } from "../../test/support/hostDouble";

const broken = vi.hoisted(() => ({
  page: null as string | null,
  normalise: false,
  /** `fn`, throwing `message` instead while `when()` holds. */
  failing<A extends unknown[], R>(fn: (...args: A) => R, when: () => boolean, message: string): (...args: A) => R {
    return (...args) => {
      if (when()) throw new Error(message);
      return fn(...args);
    };
  },
}));

vi.mock("../pages/CastPage", async (original) => {
  const real = await original<typeof import("../pages/CastPage")>();
  return { ...real, CastPage: broken.failing(real.CastPage, () => broken.page === "cast", "the cast page broke") };
});
vi.mock("../start/NotebookCover", async (original) => {
  const real = await original<typeof import("../start/NotebookCover")>();
  return { ...real, NotebookCover: broken.failing(real.NotebookCover, () => broken.page === "fresh", "the cover broke") };
});
vi.mock("../book/notesModel", async (original) => {
  const real = await original<typeof import("../book/notesModel")>();
  return { ...real, normalizeNotes: broken.failing(real.normalizeNotes, () => broken.normalise, "the notes could not be put in order") };
});

import { App } from "./App";

const PATH = "/home/w/Books/Night Train.vesperline";
const STORED = {
  wipNumber: 4,
  workingTitle: "Night Train",
  vowletScreenSeen: true,
  cast: [{ id: "c1", name: "Ada", role: "", image: null, position: 0 }],
  selectedCastId: "c1",
};

let host: HostDouble;

beforeEach(() => {
  broken.page = null;
  broken.normalise = false;
  localStorage.clear();
  host = installHostDouble((command) => {
    switch (command) {
      case "recent_books":
        return [];
      case "next_wip_number":
        return 5;
      case "plugin:dialog|open":
        return PATH;
      case "book_open":
        return { state: JSON.stringify(STORED), images: {} };
      default:
        return null;
    }
  });
});

afterEach(() => host.remove());

async function openNotebook() {
  const user = userEvent.setup();
  render(<App />);
  await screen.findByText("Your Notebooks will show up here once you've made one.");
  await act(async () => host.emit("menu", "open-notebook"));
  await screen.findByRole("heading", { level: 1, name: /Night Train/ });
  await user.click(screen.getByRole("button", { name: "Open Notebook" }));
  return user;
}

const wait = (ms: number) => act(async () => new Promise((resolve) => setTimeout(resolve, ms)));
const saves = () => host.calls.filter((call) => call.command === "book_save");

describe("a screen that throws while it is drawn", () => {
  // Silence React's report of the caught error.
  beforeEach(() => vi.spyOn(console, "error").mockImplementation(() => undefined));
  afterEach(() => vi.mocked(console.error).mockRestore());

  test("a notebook page: the notice, then the notebook's cover; the book stays open and nothing is written", async () => {
    broken.page = "cast";
    const user = await openNotebook();
    await user.click(screen.getByRole("button", { name: "CAST" }));
    expect(await screen.findByRole("alert")).toHaveTextContent("Couldn't show that page: the cast page broke. The notebook is open as it was.");
    expect(screen.getByRole("heading", { level: 1, name: /Night Train/ })).toBeInTheDocument();
    await wait(1_000);
    expect(saves()).toEqual([]);

    // The book is still open: its other pages show, and it saves what the user then writes.
    broken.page = null;
    await user.click(screen.getByRole("button", { name: "Open Notebook" }));
    await user.click(screen.getByRole("button", { name: "CAST" }));
    await user.type(screen.getByRole("textbox", { name: "Who they are" }), "pilot");
    await act(async () => host.emit("menu", "save"));
    expect(saves().at(-1)!.args.path).toBe(PATH);
    const state = JSON.parse((saves().at(-1)!.args.request as { state: string }).state) as typeof STORED;
    expect(state.cast[0]).toMatchObject({ id: "c1", name: "Ada", role: "pilot" });
  });

  test("the cover: the notice, then the start screen, the book still open", async () => {
    render(<App />);
    await screen.findByText("Your Notebooks will show up here once you've made one.");
    broken.page = "fresh";
    await act(async () => host.emit("menu", "open-notebook"));
    expect(await screen.findByRole("alert")).toHaveTextContent("Couldn't show that page: the cover broke.");
    expect(screen.getByRole("button", { name: "Create Notebook…" })).toBeInTheDocument();
    await act(async () => host.emit("menu", "save"));
    await wait(100);
    expect(host.commands()).not.toContain("book_save");
    // Show in Files still finds the open notebook.
    await act(async () => host.emit("menu", "show-in-finder"));
    expect(host.calls.filter((c) => c.command === "plugin:opener|reveal_item_in_dir").map((c) => c.args.path)).toEqual([PATH]);
  });
});

test("an edit that throws leaves the book as it was and says so, and the page still shows", async () => {
  broken.normalise = true;
  const user = await openNotebook();
  await user.click(screen.getByRole("button", { name: "NOTES" }));
  expect(await screen.findByRole("alert")).toHaveTextContent("Couldn't make that change: the notes could not be put in order. The notebook is as it was.");
  expect(await screen.findByRole("navigation", { name: "Notes pages" }, { timeout: 20_000 })).toBeInTheDocument();
  await wait(1_000);
  expect(saves()).toEqual([]);
});
