// A picture import belongs to the notebook (and the card) it was started in: held pending while
// another notebook is opened, its result goes nowhere; finished while its notebook is open, it
// reaches that notebook's file.
import { act, fireEvent, render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeEach, describe, expect, test, vi } from "vitest";
import { installHostDouble, type HostDouble } from "../../test/support/hostDouble";
import { dataUrl, pngHeader, webpHeader } from "../../test/support/pictureHeaders";

vi.mock("../pictures/pictureCodec", () => ({
  decodePicture: vi.fn(),
  drawPicture: vi.fn(() => ({ width: 40, height: 30 })),
  encodeCanvas: vi.fn(async () => {
    const { dataUrl, webpHeader } = await import("../../test/support/pictureHeaders");
    return dataUrl("image/webp", webpHeader("VP8X", 40, 30));
  }),
}));

import { decodePicture, type DecodedPicture } from "../pictures/pictureCodec";
import { App } from "./App";

const FIRST = "/home/w/Books/Night Train.vesperline";
// A copy of the first notebook's file, renamed: the same cards under the same ids.
const COPY = "/home/w/Books/Night Train copy.vesperline";

const card = (id: string, name: string, extra: Record<string, unknown> = {}) => ({
  id,
  createdAt: "2026-01-01T00:00:00.000Z",
  updatedAt: "2026-01-01T00:00:00.000Z",
  name,
  role: "",
  image: null,
  position: 0,
  ...extra,
});

function stored(title: string) {
  return {
    wipNumber: 4,
    workingTitle: title,
    vowletScreenSeen: true,
    cast: [card("c1", "Ada", { wantsMost: "", internalConflict: "", externalConflict: "", playedBy: "" })],
    selectedCastId: "c1",
    world: [card("p1", "Harbour", { description: "" })],
    selectedPlaceId: "p1",
  };
}

let host: HostDouble;
let opens: string[];

beforeEach(() => {
  localStorage.clear();
  opens = [FIRST, COPY];
  host = installHostDouble((command, args) => {
    switch (command) {
      case "recent_books":
        return [];
      case "next_wip_number":
        return 5;
      case "plugin:dialog|open":
        return opens.shift() ?? null;
      case "book_open":
        return { state: JSON.stringify(stored(args.path === FIRST ? "Night Train" : "Salt Road")), images: {} };
      default:
        return null;
    }
  });
});

afterEach(() => host.remove());

/** The next picture decoded waits until `release` is called. */
function holdNextDecode(): () => void {
  let release!: () => void;
  const held = new Promise<void>((resolve) => (release = resolve));
  vi.mocked(decodePicture).mockImplementationOnce(async (): Promise<DecodedPicture> => {
    await held;
    return { width: 40, height: 30, source: {} as CanvasImageSource, close: () => undefined };
  });
  return release;
}

async function openNext(title: string) {
  await act(async () => host.emit("menu", "open-notebook"));
  await screen.findByRole("heading", { level: 1, name: new RegExp(title) });
}

const saves = () =>
  host.calls
    .filter((call) => call.command === "book_save")
    .map((call) => ({ path: call.args.path, request: call.args.request as { add_images: Record<string, string>; state: string } }));

/** Each way a picture is imported on the pages: the tab that shows it and what shows it stored. */
const imports = [
  { what: "a cast photo", tab: "CAST", stored: () => screen.queryByRole("button", { name: "Change photo" }) },
  { what: "a place's picture", tab: "WORLD", stored: () => screen.queryByRole("button", { name: "Change picture" }) },
  { what: "a mood picture", tab: "MOOD", stored: () => screen.queryByRole("button", { name: "See picture 1 whole" }) },
];

describe.each(imports)("$what", ({ tab, stored: pictureShown }) => {
  async function startImport() {
    const user = userEvent.setup();
    render(<App />);
    await screen.findByText("Your Notebooks will show up here once you've made one.");
    await openNext("Night Train");
    await user.click(screen.getByRole("button", { name: "Open Notebook" }));
    await user.click(screen.getByRole("button", { name: tab }));
    const release = holdNextDecode();
    const input = document.querySelector<HTMLInputElement>('input[type="file"]')!;
    fireEvent.change(input, { target: { files: [new File([pngHeader(40, 30)], "photo.png", { type: "image/png" })] } });
    await waitFor(() => expect(decodePicture).toHaveBeenCalled());
    return { user, release };
  }

  afterEach(() => vi.mocked(decodePicture).mockReset());

  test("finished while its notebook is open, is stored in that notebook's file", async () => {
    const { release } = await startImport();
    await act(async () => release());
    await waitFor(() => expect(pictureShown()).not.toBeNull());
    await act(async () => host.emit("menu", "save"));
    await waitFor(() => expect(saves().some(({ request }) => Object.keys(request.add_images).length === 1)).toBe(true));
    expect(saves().every(({ path }) => path === FIRST)).toBe(true);
  });

  test("finished after another notebook was opened, goes nowhere: neither notebook's file nor the shown book gets it", async () => {
    const { user, release } = await startImport();
    await openNext("Salt Road");
    await act(async () => release());
    // Time for the import to finish and for an autosave that it would start.
    await act(async () => new Promise((resolve) => setTimeout(resolve, 1_000)));
    await act(async () => host.emit("menu", "save"));
    expect(await screen.findByRole("status")).toHaveTextContent("Saved");

    expect(saves().filter(({ request }) => Object.keys(request.add_images).length > 0)).toEqual([]);
    for (const { request } of saves()) {
      const state = JSON.parse(request.state) as { mood: unknown[]; cast: { image: unknown }[]; world: { image: unknown }[] };
      expect([state.mood, state.cast[0]!.image, state.world[0]!.image]).toEqual([[], null, null]);
    }
    await user.click(screen.getByRole("button", { name: "Open Notebook" }));
    await user.click(screen.getByRole("button", { name: tab }));
    expect(pictureShown()).toBeNull();
    // No notice either: the picture was read, only its notebook is gone.
    expect(screen.queryByRole("alert")).toBeNull();
  });
});

describe.each([
  { what: "a cast photo", tab: "CAST", list: "cast", change: "Change photo" },
  { what: "a place's picture", tab: "WORLD", list: "world", change: "Change picture" },
] as const)("$what that cannot be read", ({ tab, list, change }) => {
  test("leaves the card as it was, its picture and all, and shows the picture notice", async () => {
    const OLD = dataUrl("image/webp", webpHeader("VP8X", 120, 90));
    host.answer((command) => {
      if (command === "plugin:dialog|open") return FIRST;
      if (command === "book_open") {
        const book = stored("Night Train");
        return { state: JSON.stringify({ ...book, [list]: [{ ...book[list][0], image: "old" }] }), images: { old: OLD } };
      }
      return command === "recent_books" ? [] : null;
    });
    vi.mocked(decodePicture).mockRejectedValueOnce(new Error("not a picture"));
    const user = userEvent.setup();
    render(<App />);
    await openNext("Night Train");
    await user.click(screen.getByRole("button", { name: "Open Notebook" }));
    await user.click(screen.getByRole("button", { name: tab }));
    const input = document.querySelector<HTMLInputElement>('input[type="file"]')!;
    fireEvent.change(input, { target: { files: [new File(["?"], "broken.png", { type: "image/png" })] } });

    expect(await screen.findByRole("alert")).toHaveTextContent("Couldn’t open that picture.");
    expect(screen.getByRole("button", { name: change })).toBeInTheDocument();
    await act(async () => host.emit("menu", "save"));
    await act(async () => new Promise((resolve) => setTimeout(resolve, 100)));
    // Nothing changed, so nothing is sent: the card keeps its picture in the file.
    expect(saves()).toEqual([]);
  });
});
