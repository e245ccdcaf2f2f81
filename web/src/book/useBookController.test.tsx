import { act, renderHook } from "@testing-library/react";
import { afterEach, beforeEach, expect, test, vi } from "vitest";
import { installHostDouble, type HostDouble } from "../../test/support/hostDouble";
import { defaultBook, type BookDocument } from "./document";
import { useBookController } from "./useBookController";

const PATH = "/home/w/Book.vesperline";
let host: HostDouble;

beforeEach(() => {
  vi.useFakeTimers();
  host = installHostDouble((command) => {
    if (command === "book_open") return { state: "{}", images: {} };
    return null;
  });
});

afterEach(() => {
  host.remove();
  vi.useRealTimers();
});

/** Renders the hook the way App uses it, with a notebook open; edits go in as the pages make them. */
async function renderController() {
  const view = renderHook(() => useBookController(defaultBook));
  await act(async () => {
    await view.result.current.openPath(PATH);
  });
  await act(() => vi.advanceTimersByTimeAsync(0));
  const edit = (change: (d: BookDocument) => BookDocument) =>
    act(() => view.result.current.edit(view.result.current.notebook, change));
  return { view, edit };
}

test("hands each new document to the autosave and exposes the open path", async () => {
  const { view, edit } = await renderController();
  expect(view.result.current.path).toBe(PATH);
  edit((d) => ({ ...d, author: "Ada" }));
  expect(view.result.current.book.author).toBe("Ada");
  await act(() => vi.advanceTimersByTimeAsync(799));
  expect(host.commands()).not.toContain("book_save");
  await act(() => vi.advanceTimersByTimeAsync(1));
  expect(host.commands().filter((c) => c === "book_save")).toHaveLength(1);
});


test("once the screen that holds the controller is gone, a pending autosave never fires", async () => {
  const { view, edit } = await renderController();
  edit((d) => ({ ...d, author: "Ada" }));
  await act(() => vi.advanceTimersByTimeAsync(400));
  view.unmount();
  await act(() => vi.advanceTimersByTimeAsync(10_000));
  expect(host.commands()).not.toContain("book_save");
});

test("hands out the session of the notebook edits go to: another notebook opened, a new one, and the one left holds nothing", async () => {
  const { view } = await renderController();
  const first = view.result.current.session;
  const firstNumber = view.result.current.notebook;
  const report = first.held.report();
  report.hold(() => undefined, 300);
  await act(async () => {
    await view.result.current.openPath("/home/w/Other.vesperline", { discardUnsaved: true });
  });
  expect(view.result.current.notebook).not.toBe(firstNumber);
  expect(view.result.current.session).not.toBe(first);
  expect(report.holding).toBe(false);
});
