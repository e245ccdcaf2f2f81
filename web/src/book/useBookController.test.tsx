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

/** Renders the hook the way App uses it: App's document state, replaced by the controller too. */
async function renderController() {
  let doc = defaultBook();
  const view = renderHook(({ document }) => useBookController(document, (d) => (doc = d)), {
    initialProps: { document: doc },
  });
  const setDoc = (next: BookDocument) => {
    doc = next;
    view.rerender({ document: next });
  };
  await act(async () => {
    await view.result.current.openPath(PATH);
  });
  setDoc(doc);
  await act(() => vi.advanceTimersByTimeAsync(0));
  return { view, edit: (change: (d: BookDocument) => BookDocument) => setDoc(change(doc)) };
}

test("hands each new document to the autosave and exposes the open path", async () => {
  const { view, edit } = await renderController();
  expect(view.result.current.path).toBe(PATH);
  edit((d) => ({ ...d, author: "Ada" }));
  await act(() => vi.advanceTimersByTimeAsync(799));
  expect(host.commands()).not.toContain("book_save");
  await act(() => vi.advanceTimersByTimeAsync(1));
  expect(host.commands().filter((c) => c === "book_save")).toHaveLength(1);
});

