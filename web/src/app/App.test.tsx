import { act, fireEvent, render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeEach, describe, expect, test, vi } from "vitest";
import { installHostDouble, type HostDouble } from "../../test/support/hostDouble";
import type { Editor } from "@tiptap/core";
import { typeText } from "../../test/support/testEditor";
import { FOCUS_PLACE_KEY } from "../pages/focusMode";
import { App } from "./App";

// The Record of Work's own run is tested beside it; here only App's part is.
const recordOfWork = vi.hoisted(() => ({ showYourWork: vi.fn(async () => ({ opened: true, path: "/home/w/Record.pdf" })) }));
vi.mock("../workRecord/showYourWork", () => recordOfWork);

const BOOKS = "/home/w/Books";
const OPENED = `${BOOKS}/Night Train.vesperline`;
const RECENT = [{ path: OPENED, openedAt: new Date().toISOString(), title: "Night Train", author: "Ann" }];
const STORED = { wipNumber: 4, workingTitle: "Night Train", author: "Ann", binderStyle: "forest", vowletScreenSeen: true };

// The room a notice asks for at the window's foot, as placing it finds (jsdom lays nothing out).
const placing = vi.hoisted(() => ({ room: 0 }));
vi.mock("../widgets/noticePlace", async (original) => ({
  ...(await original<typeof import("../widgets/noticePlace")>()),
  placeNotice: () => placing.room,
}));

// Where the shell says the focus panel stood when focus mode was left.
const PANEL_PLACE = { x: 1208, y: 32 };

type Answers = Record<string, (args: Record<string, unknown>) => unknown>;

let host: HostDouble;
let answers: Answers;

function answer(overrides: Answers = {}) {
  answers = {
    recent_books: () => RECENT,
    next_wip_number: () => 7,
    default_books_dir: () => BOOKS,
    "plugin:dialog|save": () => `${BOOKS}/Made.vesperline`,
    "plugin:dialog|open": () => OPENED,
    book_create: (args) => args.path,
    book_open: () => ({ state: JSON.stringify(STORED), images: {} }),
    "plugin:window|leave_focus": () => PANEL_PLACE,
    ...overrides,
  };
}

beforeEach(() => {
  placing.room = 0;
  localStorage.clear();
  document.documentElement.removeAttribute("data-notebook");
  answer();
  host = installHostDouble((command, args) => answers[command]?.(args) ?? null);
});

afterEach(() => {
  host.remove();
});

const menuStyles = () =>
  host.calls.filter((c) => c.command === "set_notebook_menu").map((c) => c.args.style);
const callsOf = (command: string) => host.calls.filter((c) => c.command === command).map((c) => c.args);

async function startApp() {
  const user = userEvent.setup();
  render(<App />);
  await screen.findByText("Night Train");
  return user;
}

async function menu(id: string) {
  await act(async () => host.emit("menu", id));
}

/** Opens the stored notebook through the menu and goes to its story: the story's first step. */
async function openStory(user: ReturnType<typeof userEvent.setup>) {
  await menu("open-notebook");
  await screen.findByRole("heading", { level: 1, name: /Night Train/ });
  await user.click(screen.getByRole("button", { name: "Open Notebook" }));
  return waitFor(() => {
    const found = document.querySelector<HTMLTextAreaElement>("#story-step");
    if (!found) throw new Error("no story field yet");
    return found;
  });
}

describe("start-up", () => {
  test("lists the recent notebooks, proposes the next WIP number and clears the menu's style", async () => {
    await startApp();
    expect(screen.getByPlaceholderText("WIP No. 07")).toBeInTheDocument();
    expect(callsOf("plugin:event|listen")).toContainEqual({ event: "menu" });
    expect(host.commands()).toEqual(expect.arrayContaining(["recent_books", "next_wip_number"]));
    expect(menuStyles()).toEqual([null]);
  });

  test("falls back to no notebooks and WIP number 1 when the host fails", async () => {
    answer({
      recent_books: () => Promise.reject(new Error("unknown path")),
      next_wip_number: () => Promise.reject(new Error("unknown path")),
    });
    render(<App />);
    expect(await screen.findByText("Your Notebooks will show up here once you've made one.")).toBeInTheDocument();
    expect(screen.getByPlaceholderText("WIP No. 01")).toBeInTheDocument();
  });
});

test("a document loaded again after its page process ended says so, once", async () => {
  window.history.replaceState(null, "", "/index.html?restarted");
  await startApp();
  expect(screen.getByRole("alert")).toHaveTextContent("The page stopped unexpectedly and was started again.");
  expect(window.location.search).toBe("");
});

test("pictures that cannot be read show the picture notice", async () => {
  const user = await startApp();
  await menu("open-notebook");
  await screen.findByRole("heading", { level: 1, name: /Night Train/ });
  await user.click(screen.getByRole("button", { name: "Open Notebook" }));
  await user.click(screen.getByRole("button", { name: "MOOD" }));
  const picker = document.querySelector<HTMLInputElement>('input[type="file"]')!;
  const unreadable = [new File(["not a picture"], "a.png", { type: "image/png" }), new File(["nor this"], "b.png", { type: "image/png" })];
  fireEvent.change(picker, { target: { files: unreadable } });
  await screen.findByRole("alert");
  expect(screen.getByRole("alert")).toHaveTextContent(
    "Couldn’t open that picture. Try another, or save a copy to your computer first.",
  );
});

describe("a new notebook", () => {
  test("goes through the save dialog in the default folder and shows its cover", async () => {
    const user = await startApp();
    await user.type(screen.getByPlaceholderText("WIP No. 07"), "Act I: Dawn?");
    await user.type(screen.getByPlaceholderText("Your name"), "{Control>}a{/Control}Bea");
    await user.click(screen.getByRole("radio", { name: "Oxblood" }));
    expect(document.documentElement).toHaveAttribute("data-notebook", "oxblood");
    await user.click(screen.getByRole("button", { name: "Create Notebook…" }));

    expect(await screen.findByRole("heading", { level: 1, name: /Act I: Dawn\?/ })).toBeInTheDocument();
    expect(callsOf("plugin:dialog|save")).toEqual([
      { options: { defaultPath: `${BOOKS}/Act I- Dawn-.vesperline`, filters: [{ name: "VESPERLINE book", extensions: ["vesperline", "vowlet"] }] } },
    ]);
    const created = callsOf("book_create")[0]!;
    expect(created.path).toBe(`${BOOKS}/Made.vesperline`);
    expect(JSON.parse(created.state as string)).toMatchObject({
      wipNumber: 7,
      workingTitle: "Act I: Dawn?",
      author: "Bea",
      binderStyle: "oxblood",
    });
    expect(localStorage.getItem("vesperline.author")).toBe("Bea");
    expect(localStorage.getItem("vesperline.lastDir")).toBe(BOOKS);
    await waitFor(() => expect(menuStyles().at(-1)).toBe("oxblood"));
  });

  test("proposes the remembered folder, and a cancelled dialog changes nothing but the author", async () => {
    localStorage.setItem("vesperline.lastDir", "/srv/drafts");
    answer({ "plugin:dialog|save": () => null });
    const user = await startApp();
    await user.type(screen.getByPlaceholderText("Your name"), "{Control>}a{/Control}Cy");
    await user.click(screen.getByRole("button", { name: "Create Notebook…" }));
    await waitFor(() => expect(callsOf("plugin:dialog|save")).toHaveLength(1));
    expect(callsOf("plugin:dialog|save")[0]).toMatchObject({ options: { defaultPath: "/srv/drafts/WIP No. 07.vesperline" } });
    expect(host.commands()).not.toContain("default_books_dir");
    expect(host.commands()).not.toContain("book_create");
    expect(localStorage.getItem("vesperline.author")).toBe("Cy");
    expect(screen.getByRole("button", { name: "Create Notebook…" })).toBeInTheDocument();
  });

  test("a file that cannot be made leaves the form as typed, the folder remembered and the error showing", async () => {
    answer({ book_create: () => Promise.reject(new Error("Permission denied (os error 13)")) });
    const user = await startApp();
    await user.type(screen.getByPlaceholderText("WIP No. 07"), "Kept");
    await user.click(screen.getByRole("button", { name: "Create Notebook…" }));
    expect(await screen.findByRole("alert")).toHaveTextContent("Couldn't make the book's file: Permission denied (os error 13)");
    expect(screen.getByDisplayValue("Kept")).toBeInTheDocument();
    expect(localStorage.getItem("vesperline.lastDir")).toBe(BOOKS);
  });
});

describe("opening", () => {
  test("a recent notebook opens on its cover in its style", async () => {
    const user = await startApp();
    await user.click(screen.getByRole("button", { name: /Night Train/ }));
    expect(await screen.findByRole("heading", { level: 1, name: /Night Train/ })).toBeInTheDocument();
    expect(callsOf("book_open")[0]).toMatchObject({ path: OPENED });
    expect(document.documentElement).toHaveAttribute("data-notebook", "forest");
    await waitFor(() => expect(menuStyles().at(-1)).toBe("forest"));
  });

  test("menu Open shows the open dialog in the remembered folder", async () => {
    localStorage.setItem("vesperline.lastDir", BOOKS);
    await startApp();
    await menu("open-notebook");
    expect(await screen.findByRole("heading", { level: 1, name: /Night Train/ })).toBeInTheDocument();
    expect(callsOf("plugin:dialog|open")).toEqual([
      { options: { multiple: false, filters: [{ name: "VESPERLINE book", extensions: ["vesperline", "vowlet"] }], defaultPath: BOOKS } },
    ]);
  });

  test("a broken file shows the error, reloads the start data and keeps the screen", async () => {
    const user = await startApp();
    await user.click(screen.getByRole("button", { name: /Night Train/ }));
    await screen.findByRole("heading", { level: 1, name: /Night Train/ });
    answer({ book_open: () => Promise.reject(new Error("this isn't a VESPERLINE book")) });
    const recentCalls = callsOf("recent_books").length;
    await menu("open-notebook");
    expect(await screen.findByRole("alert")).toHaveTextContent("Couldn't open that book: this isn't a VESPERLINE book");
    expect(screen.getByRole("heading", { level: 1, name: /Night Train/ })).toBeInTheDocument();
    await waitFor(() => expect(callsOf("recent_books").length).toBe(recentCalls + 1));
  });
});

describe("menu commands", () => {
  test("a style item does nothing on the start screen and restyles an open notebook", async () => {
    await startApp();
    await menu("look-claret");
    expect(document.documentElement).not.toHaveAttribute("data-notebook");
    expect(menuStyles()).toEqual([null]);

    await menu("open-notebook");
    await screen.findByRole("heading", { level: 1, name: /Night Train/ });
    await menu("look-claret");
    expect(document.documentElement).toHaveAttribute("data-notebook", "claret");
    await waitFor(() => expect(menuStyles().at(-1)).toBe("claret"));
  });

  test("without an open notebook Save and Show in Files do nothing; Show Your Work explains", async () => {
    await startApp();
    await menu("save");
    await menu("show-in-finder");
    expect(host.commands()).not.toContain("book_save");
    expect(host.commands()).not.toContain("plugin:opener|reveal_item_in_dir");
    await menu("show-your-work");
    expect(screen.getByRole("status")).toHaveTextContent("Open a notebook first, then choose Show Your Work again.");
  });

  test("with an open notebook Save says Saved and Show in Files reveals the file", async () => {
    await startApp();
    await menu("open-notebook");
    await screen.findByRole("heading", { level: 1, name: /Night Train/ });
    await menu("save");
    expect(await screen.findByRole("status")).toHaveTextContent("Saved");
    await menu("show-in-finder");
    expect(callsOf("plugin:opener|reveal_item_in_dir")).toEqual([{ path: OPENED, paths: [OPENED] }]);
  });

  test("New Notebook closes the notebook and brings back a fresh form in the Black style", async () => {
    localStorage.setItem("vesperline.author", "Ann");
    const user = await startApp();
    await user.type(screen.getByPlaceholderText("WIP No. 07"), "Half typed");
    await menu("open-notebook");
    await screen.findByRole("heading", { level: 1, name: /Night Train/ });
    await menu("new-notebook");
    expect(await screen.findByPlaceholderText("WIP No. 07")).toHaveValue("");
    expect(screen.getByDisplayValue("Ann")).toBeInTheDocument();
    expect(screen.getByRole("radio", { name: "Black" })).toHaveAttribute("aria-checked", "true");
    expect(document.documentElement).not.toHaveAttribute("data-notebook");
    await waitFor(() => expect(menuStyles().at(-1)).toBeNull());
    // The host hears that the notebook is left, once, after its last save.
    expect(host.commands().filter((c) => c === "book_close")).toHaveLength(1);
    expect(host.commands().lastIndexOf("book_close")).toBeGreaterThan(host.commands().lastIndexOf("book_save"));
  });

  test("Show Your Work with an open notebook offers the dialog and makes the chosen record", async () => {
    const user = await startApp();
    await menu("open-notebook");
    await screen.findByRole("heading", { level: 1, name: /Night Train/ });
    await menu("show-your-work");
    expect(screen.getByRole("dialog", { name: "Show your work" })).toBeInTheDocument();
    await user.click(screen.getByRole("radio", { name: /^Full record/ }));
    await user.click(screen.getByRole("button", { name: "Make PDF" }));
    expect(screen.queryByRole("dialog", { name: "Show your work" })).not.toBeInTheDocument();
    expect(await screen.findByRole("status")).toHaveTextContent("Saved and opened your Record of Work");
    expect(recordOfWork.showYourWork).toHaveBeenCalledWith(OPENED, expect.objectContaining({ workingTitle: "Night Train" }), true);
  });

  test("Send Feedback opens the dialog", async () => {
    await startApp();
    await menu("send-feedback");
    expect(screen.getByRole("dialog", { name: "Send Feedback" })).toBeInTheDocument();
  });
});

describe("leaving a notebook whose last save failed", () => {
  async function openWithFailingSaves() {
    const user = await startApp();
    await menu("open-notebook");
    await screen.findByRole("heading", { level: 1, name: /Night Train/ });
    answer({ book_save: () => Promise.reject(new Error("Permission denied (os error 13)")) });
    await menu("look-claret");
    return user;
  }
  const savedStyles = () => callsOf("book_save").map((args) => JSON.parse((args.request as { state: string }).state).binderStyle);

  test("Your Notebooks asks, naming the error; Stay keeps the notebook and its edit, which a later save stores", async () => {
    const user = await openWithFailingSaves();
    await menu("your-notebooks");
    const question = await screen.findByRole("alertdialog", { name: "Your last changes aren't saved" });
    expect(question).toHaveTextContent("Couldn't save: Permission denied (os error 13)");
    await user.click(screen.getByRole("button", { name: "Stay" }));
    expect(screen.queryByRole("alertdialog")).toBeNull();
    expect(host.commands()).not.toContain("book_close");
    expect(screen.getByRole("heading", { level: 1, name: /Night Train/ })).toBeInTheDocument();

    answer();
    await menu("save");
    expect(await screen.findByRole("status")).toHaveTextContent("Saved");
    expect(savedStyles().at(-1)).toBe("claret");
  });

  test("Show Your Work's notice takes the failed save's place, and keeps it in sight under its own", async () => {
    const user = await openWithFailingSaves();
    const launcher = 'Launcher "xdg-open" "/home/w/Record.pdf" failed with exit status: 3';
    recordOfWork.showYourWork.mockResolvedValueOnce({ opened: false, error: launcher, path: "/home/w/Record.pdf" } as never);
    const log = vi.spyOn(console, "warn").mockImplementation(() => undefined);
    await menu("show-your-work");
    await user.click(screen.getByRole("button", { name: "Make PDF" }));
    await waitFor(() => expect(recordOfWork.showYourWork).toHaveBeenCalled());
    const notice = await screen.findByRole("alert");
    await waitFor(() => expect(notice).toHaveTextContent(/^Saved your Record of Work as \/home\/w\/Record\.pdf\. No program on this computer could open the PDF\./));
    expect(notice).toHaveTextContent("Couldn't save: Permission denied (os error 13)");
    expect(notice).not.toHaveTextContent("Launcher");
    log.mockRestore();

    // Dismissed, the record's notice gives the line back to the failed save's.
    await user.click(screen.getByRole("button", { name: "Dismiss" }));
    expect(screen.getByRole("alert")).toHaveTextContent(/^Couldn't save: Permission denied \(os error 13\)×?$/);
  });

  test("going on leaves for the start screen without the notice of the failed save", async () => {
    const user = await openWithFailingSaves();
    await menu("new-notebook");
    await user.click(await screen.findByRole("button", { name: "Leave without saving" }));
    expect(await screen.findByPlaceholderText("WIP No. 07")).toBeInTheDocument();
    expect(host.commands()).toContain("book_close");
    expect(screen.queryByRole("alert")).toBeNull();
  });

  test("opening another notebook asks before the open dialog; Escape stays", async () => {
    const user = await openWithFailingSaves();
    const dialogs = callsOf("plugin:dialog|open").length;
    await menu("open-notebook");
    await screen.findByRole("alertdialog");
    await user.keyboard("{Escape}");
    expect(screen.queryByRole("alertdialog")).toBeNull();
    expect(callsOf("plugin:dialog|open")).toHaveLength(dialogs);
  });

  test("a close request asks; a second one while asking changes nothing; going on closes the window", async () => {
    const user = await openWithFailingSaves();
    await act(async () => host.emit("close-requested", null));
    await screen.findByRole("alertdialog");
    await act(async () => host.emit("close-requested", null));
    expect(screen.getAllByRole("alertdialog")).toHaveLength(1);
    expect(host.commands()).not.toContain("plugin:window|destroy");
    await user.click(screen.getByRole("button", { name: "Leave without saving" }));
    await waitFor(() => expect(host.commands()).toContain("plugin:window|destroy"));
  });

  test("a close request whose save goes through closes without asking", async () => {
    await startApp();
    await menu("open-notebook");
    await screen.findByRole("heading", { level: 1, name: /Night Train/ });
    await menu("look-claret");
    await act(async () => host.emit("close-requested", null));
    await waitFor(() => expect(host.commands()).toContain("plugin:window|destroy"));
    expect(savedStyles()).toEqual(["claret"]);
    expect(screen.queryByRole("alertdialog")).toBeNull();
  });
});

describe("leaving a notebook while typing", () => {
  const place = () => document.querySelector(".screen-place")!;
  const sentStates = () => callsOf("book_save").map((args) => (args.request as { state: string }).state);

  /** Opens the stored notebook at its story and types into the first step, which keeps the focus. */
  async function typing(user: ReturnType<typeof userEvent.setup>) {
    const field = await openStory(user);
    await user.click(field);
    await user.keyboard("The first words ");
    expect(document.activeElement).toBe(field);
    return field;
  }

  /** Every save from now on waits until `release` lets it through. */
  function holdSaves() {
    const waiting: (() => void)[] = [];
    answer({
      book_save: () => new Promise((resolve) => waiting.push(() => resolve(null))),
      "plugin:dialog|open": () => `${BOOKS}/Salt Road.vesperline`,
    });
    return async () => {
      await act(async () => {
        while (waiting.length > 0) waiting.shift()!();
        await new Promise((resolve) => setTimeout(resolve, 0));
      });
    };
  }

  test.each([
    ["Your Notebooks", () => menu("your-notebooks"), () => screen.findByPlaceholderText("WIP No. 07")],
    ["New Notebook", () => menu("new-notebook"), () => screen.findByPlaceholderText("WIP No. 07")],
    ["Open", () => menu("open-notebook"), () => waitFor(() => expect(callsOf("book_open")).toHaveLength(2))],
    [
      "a close request",
      () => act(async () => host.emit("close-requested", null)),
      () => waitFor(() => expect(host.commands()).toContain("plugin:window|destroy")),
    ],
  ])("%s: from its start the screen takes no key, and the notebook saves what its field showed", async (_name, leave, left) => {
    const user = await startApp();
    const field = await typing(user);
    const release = holdSaves();
    await leave();
    // The leaving waits for its save: the field has let go of the focus, and the screen is inert.
    expect(document.activeElement).not.toBe(field);
    expect(place()).toHaveAttribute("inert");
    await release();
    await left();
    expect(sentStates().at(-1)).toContain('"The first words "');
    expect(callsOf("book_save").every((args) => args.path === OPENED)).toBe(true);
  });

  test.each([
    ["the open dialog is cancelled", { "plugin:dialog|open": () => null }, () => menu("open-notebook"), async () => undefined],
    [
      "the failed save's question is answered Stay",
      { book_save: () => Promise.reject(new Error("Disk full")) },
      () => act(async () => host.emit("close-requested", null)),
      async (user: ReturnType<typeof userEvent.setup>) => user.click(await screen.findByRole("button", { name: "Stay" })),
    ],
    [
      "the window will not close",
      { "plugin:window|destroy": () => Promise.reject(new Error("no such window")) },
      () => act(async () => host.emit("close-requested", null)),
      async () => {
        await waitFor(() => expect(host.commands()).toContain("plugin:window|destroy"));
      },
    ],
  ])("when %s the screen takes keys again, with the focus back in the field", async (_name, answers, leave, stay) => {
    const user = await startApp();
    const field = await typing(user);
    answer(answers);
    await leave();
    await stay(user);
    await waitFor(() => expect(place()).not.toHaveAttribute("inert"));
    expect(document.activeElement).toBe(field);
    await user.keyboard("and the second");
    expect(field.value).toBe("The first words and the second");
  });
});

describe("a control that asks for a dialog", () => {
  /** The dialog `command` stays open: its answer never comes. */
  const dialogStaysOpen = (command: string) => answer({ [command]: () => new Promise(() => undefined) });

  test.each([
    ["a double click", (user: ReturnType<typeof userEvent.setup>, button: HTMLElement) => user.dblClick(button)],
    [
      "a doubled Enter",
      async (user: ReturnType<typeof userEvent.setup>, button: HTMLElement) => {
        button.focus();
        await user.keyboard("{Enter}{Enter}");
      },
    ],
  ])("Create Notebook… asks once on %s", async (_name, twice) => {
    dialogStaysOpen("plugin:dialog|save");
    const user = await startApp();
    await twice(user, screen.getByRole("button", { name: "Create Notebook…" }));
    await waitFor(() => expect(callsOf("plugin:dialog|save")).toHaveLength(1));
    await act(async () => new Promise((resolve) => setTimeout(resolve, 50)));
    expect(callsOf("plugin:dialog|save")).toHaveLength(1);
  });

  test("Open asks once, from the start screen's button and the menu alike, while its dialog is open", async () => {
    dialogStaysOpen("plugin:dialog|open");
    const user = await startApp();
    const open = screen.getByRole("button", { name: "Open a Notebook file…" });
    await user.dblClick(open);
    await menu("open-notebook");
    await act(async () => new Promise((resolve) => setTimeout(resolve, 50)));
    expect(callsOf("plugin:dialog|open")).toHaveLength(1);
  });

  test("a Record of Work is made once while the first is still being made", async () => {
    const user = await startApp();
    await menu("open-notebook");
    await screen.findByRole("heading", { level: 1, name: /Night Train/ });
    recordOfWork.showYourWork.mockClear();
    recordOfWork.showYourWork.mockImplementationOnce(() => new Promise(() => undefined));
    for (const _ of [1, 2]) {
      await menu("show-your-work");
      await user.click(await screen.findByRole("button", { name: "Make PDF" }));
    }
    await act(async () => new Promise((resolve) => setTimeout(resolve, 50)));
    expect(recordOfWork.showYourWork).toHaveBeenCalledTimes(1);
  });
});

describe("places", () => {
  test("stay hidden on the cover until the vowlet is passed, then lead to the last page and the board", async () => {
    answer({ book_open: () => ({ state: JSON.stringify({ ...STORED, vowletScreenSeen: false }), images: {} }) });
    const user = await startApp();
    await menu("open-notebook");
    await screen.findByRole("heading", { level: 1, name: /Night Train/ });
    expect(screen.queryByRole("navigation")).toBeNull();

    await user.click(screen.getByRole("button", { name: "Open the Notebook" }));
    expect(screen.getByText("New Notebook")).toBeInTheDocument();
    await user.click(screen.getByRole("button", { name: "Skip for now" }));
    expect(screen.getByRole("button", { name: "STORY" })).toHaveAttribute("aria-current", "page");
    await user.click(screen.getByRole("button", { name: "Meet the cast" }));

    await user.click(screen.getByRole("button", { name: "Board" }));
    expect(screen.getByRole("button", { name: "Board" })).toHaveAttribute("aria-current", "page");
    await user.click(screen.getByRole("button", { name: "Notebook" }));
    expect(await screen.findByRole("navigation", { name: "Notes pages" }, { timeout: 15_000 })).toBeInTheDocument();
    await user.click(screen.getByRole("button", { name: "Focus" }));
    const back = await screen.findByRole("button", { name: "Back to the full Notebook" });
    const beforeLeaving = host.commands().length;
    await user.click(back);
    expect(await screen.findByRole("navigation", { name: "Notes pages" }, { timeout: 15_000 })).toBeInTheDocument();
    // Leaving focus mode is the shell's step (an autosave may come between, so only the window's
    // own calls are looked at); the panel's place it answers is kept for the next entry.
    const windowCallsSinceLeaving = () =>
      host.commands().slice(beforeLeaving).filter((name) => name.startsWith("plugin:window|"));
    await vi.waitFor(() => expect(windowCallsSinceLeaving()).toEqual(["plugin:window|leave_focus"]), { timeout: 10_000 });
    await vi.waitFor(() => expect(localStorage.getItem(FOCUS_PLACE_KEY)).toBe(JSON.stringify(PANEL_PLACE)));

    answer();
    await menu("your-notebooks");
    await screen.findByPlaceholderText("WIP No. 07");
    await menu("open-notebook");
    await screen.findByRole("heading", { level: 1, name: /Night Train/ });
    expect(screen.getByRole("navigation", { name: "Places in this book" })).toBeInTheDocument();
    await user.click(screen.getByRole("button", { name: "Notebook" }));
    expect(await screen.findByRole("navigation", { name: "Notes pages" }, { timeout: 15_000 })).toBeInTheDocument();
  });
});

describe("a change of screen", () => {
  test("names the screen in the document's title and puts the focus where the screen begins", async () => {
    const user = await startApp();
    expect(document.title).toBe("Your Notebooks · VESPERLINE");
    const begins = async (title: string, focused: () => HTMLElement) => {
      await waitFor(() => expect(document.title).toBe(title), { timeout: 15_000 });
      await waitFor(() => expect(focused()).toHaveFocus(), { timeout: 15_000 });
    };
    await menu("open-notebook");
    const title = () => screen.getByRole("button", { name: "Rename Notebook: Night Train" });
    await begins("Cover · VESPERLINE", title);
    await user.click(screen.getByRole("button", { name: "Notebook" }));
    // The story puts the caret in its open step's field itself.
    await begins("Story · VESPERLINE", () => document.getElementById("story-step")!);
    await user.click(screen.getByRole("button", { name: "CAST" }));
    await begins("Cast · VESPERLINE", () => screen.getByRole("heading", { level: 1 }));
    await user.click(screen.getByRole("button", { name: "NOTES" }));
    await begins("Notes · VESPERLINE", () => screen.getByRole("heading", { level: 1 }));
    await user.click(screen.getByRole("button", { name: "Board" }));
    await begins("Board · VESPERLINE", title);
    await user.click(screen.getByRole("button", { name: "Focus" }));
    await begins("Focus · VESPERLINE", () => screen.getByRole("heading", { level: 1 }));
    await user.click(await screen.findByRole("button", { name: "Back to the full Notebook" }));
    await begins("Board · VESPERLINE", title);
  }, 30_000);
});

describe("focus mode", () => {
  test("a notice that finds no free place over the panel gets its room at the panel's foot", async () => {
    const user = await startApp();
    await menu("open-notebook");
    await screen.findByRole("heading", { level: 1, name: /Night Train/ });
    await user.click(screen.getByRole("button", { name: "Board" }));
    await user.click(screen.getByRole("button", { name: "Focus" }));
    await screen.findByRole("button", { name: "Back to the full Notebook" });
    const body = document.querySelector<HTMLElement>(".focus-window-body")!;
    expect(body.style.getPropertyValue("--notice-room")).toBe("0px");
    placing.room = 76;
    await act(async () => host.emit("menu", "save"));
    await screen.findByRole("status");
    expect(body.style.getPropertyValue("--notice-room")).toBe("76px");
  });
});

describe("tooltips", () => {
  // The web view draws a `title` as a window of the desktop that stays after its element goes;
  // the interface's tooltips are its own (data-tip, shown by the tooltip layer).
  test("no screen carries a native title; the tooltips are the interface's own", async () => {
    answer({ book_open: () => ({ state: JSON.stringify({ ...STORED, vowletScreenSeen: false }), images: {} }) });
    const user = await startApp();
    const titled = () => [...document.querySelectorAll("[title]")].map((element) => element.outerHTML.slice(0, 80));
    const tips = () => [...document.querySelectorAll("[data-tip]")].map((element) => element.getAttribute("data-tip"));

    expect(titled()).toEqual([]);
    expect(tips()).toContain(OPENED);
    await menu("open-notebook");
    await screen.findByRole("heading", { level: 1, name: /Night Train/ });
    expect(titled()).toEqual([]);
    expect(tips()).toContain("Double-click to edit");
    await user.click(screen.getByRole("button", { name: "Open the Notebook" }));
    expect(titled()).toEqual([]);
    await user.click(screen.getByRole("button", { name: "Skip for now" }));
    await user.click(screen.getByRole("button", { name: "Meet the cast" }));
    expect(titled()).toEqual([]);
    await user.click(screen.getByRole("button", { name: "Board" }));
    expect(titled()).toEqual([]);
    expect(tips()).toEqual(expect.arrayContaining(["Double-click to edit", "Add a picture"]));
    await user.click(screen.getByRole("button", { name: "Focus" }));
    await screen.findByRole("button", { name: "Back to the full Notebook" });
    expect(titled()).toEqual([]);
  });
});

describe("a note typed in", () => {
  test("is in the save of a close request that comes before its typing pauses", async () => {
    const user = await startApp();
    await menu("open-notebook");
    await screen.findByRole("heading", { level: 1, name: /Night Train/ });
    await user.click(screen.getByRole("button", { name: "Open Notebook" }));
    await user.click(await screen.findByRole("button", { name: "NOTES" }));
    await screen.findByRole("navigation", { name: "Notes pages" }, { timeout: 15_000 });
    const area = await waitFor(() => {
      const found = document.querySelector<HTMLElement & { editor?: Editor }>(".note-text");
      if (!found?.editor) throw new Error("no notes editor yet");
      return found;
    });
    const saves = callsOf("book_save").length;
    act(() => {
      area.editor!.commands.setTextSelection(1);
      typeText(area.editor!, "words held back");
    });
    await act(async () => host.emit("close-requested", null));
    await waitFor(() => expect(host.commands()).toContain("plugin:window|destroy"));
    const sent = callsOf("book_save").slice(saves).map((args) => (args.request as { state: string }).state);
    expect(sent.some((state) => state.includes("words held back"))).toBe(true);
  });
});

describe("a plain field typed in", () => {
  test.each([
    ["a Save", () => menu("save"), () => screen.findByText("Saved")],
    [
      "a close request",
      () => act(async () => host.emit("close-requested", null)),
      () => waitFor(() => expect(host.commands()).toContain("plugin:window|destroy")),
    ],
    [
      "opening another notebook",
      () => {
        answer({ "plugin:dialog|open": () => `${BOOKS}/Salt Road.vesperline` });
        return menu("open-notebook");
      },
      () => waitFor(() => expect(callsOf("book_open")).toHaveLength(2)),
    ],
  ])("is in the save of %s that comes before its typing pauses", async (_name, request, done) => {
    const user = await startApp();
    const field = await openStory(user);
    const saves = callsOf("book_save").length;
    fireEvent.change(field, { target: { value: "words held back" } });
    await request();
    await done();
    const sent = callsOf("book_save").slice(saves).map((args) => (args.request as { state: string }).state);
    expect(sent.some((state) => state.includes("words held back"))).toBe(true);
    expect(callsOf("book_save").slice(saves).every((args) => args.path === OPENED)).toBe(true);
  });
});

describe("an edit made in one notebook", () => {
  test("that arrives once another notebook is opened changes nothing in that one", async () => {
    const user = await startApp();
    await menu("open-notebook");
    await screen.findByRole("heading", { level: 1, name: /Night Train/ });
    await user.click(screen.getByRole("button", { name: "Open Notebook" }));
    const field = await waitFor(() => {
      const found = document.querySelector<HTMLTextAreaElement>(".story-textarea");
      if (!found) throw new Error("no story field yet");
      return found;
    });

    const other = `${BOOKS}/Salt Road.vesperline`;
    let arrive: (reply: unknown) => void = () => undefined;
    answer({
      "plugin:dialog|open": () => other,
      book_open: () => new Promise((resolve) => (arrive = resolve)),
    });
    await menu("open-notebook");
    await waitFor(() => expect(callsOf("book_open")).toHaveLength(2));
    // Typed into the first notebook's field after its last save (the page holds it inert then;
    // here the change is made all the same): the field holds it, and writes it as it goes, once
    // the other notebook is taken.
    fireEvent.change(field, { target: { value: "late words" } });
    await act(async () => {
      arrive({ state: JSON.stringify({ ...STORED, workingTitle: "Salt Road" }), images: {} });
    });
    expect(field.isConnected).toBe(false);
    await screen.findByRole("heading", { level: 1, name: /Salt Road/ });

    await menu("save");
    expect(await screen.findByRole("status")).toHaveTextContent("Saved");
    const savedToOther = callsOf("book_save").filter((args) => args.path === other);
    expect(savedToOther.map((args) => (args.request as { state: string }).state).join()).not.toContain("late words");
    await user.click(screen.getByRole("button", { name: "Open Notebook" }));
    await waitFor(() => expect(document.querySelector<HTMLTextAreaElement>(".story-textarea")?.value).toBe(""));
  });
});
