import { act, renderHook } from "@testing-library/react";
import { afterEach, beforeEach, expect, test, vi } from "vitest";
import { installHostDouble, type HostDouble } from "../../test/support/hostDouble";
import { defaultBook, type BookDocument } from "./document";
import { useBookController } from "./useBookController";

const PATH = "/home/w/Book.vesperline";
let host: HostDouble;
let saveFails = false;

beforeEach(() => {
  vi.useFakeTimers();
  saveFails = false;
  host = installHostDouble((command) => {
    if (command === "book_open") return { state: "{}", images: {} };
    if (command === "book_save" && saveFails) throw new Error("disk full");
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
  expect(host.commands()).toContain("plugin:event|listen");
  edit((d) => ({ ...d, author: "Ada" }));
  await act(() => vi.advanceTimersByTimeAsync(799));
  expect(host.commands()).not.toContain("book_save");
  await act(() => vi.advanceTimersByTimeAsync(1));
  expect(host.commands().filter((c) => c === "book_save")).toHaveLength(1);
});

test("a close request 200 ms after typing saves the change, then closes the window", async () => {
  const { edit } = await renderController();
  edit((d) => ({ ...d, author: "Ada" }));
  await act(() => vi.advanceTimersByTimeAsync(200));
  await act(async () => {
    host.emit("close-requested", null);
    await vi.advanceTimersByTimeAsync(0);
  });
  expect(host.commands().slice(-2)).toEqual(["book_save", "plugin:window|destroy"]);
  expect(host.calls.at(-1)!.args).toEqual({ label: "main" });
  await act(() => vi.advanceTimersByTimeAsync(2_000));
  expect(host.commands().filter((c) => c === "book_save")).toHaveLength(1);
});

test("a close request whose save fails keeps the window open with the error; the next one closes it", async () => {
  const { view, edit } = await renderController();
  saveFails = true;
  edit((d) => ({ ...d, author: "Ada" }));
  await act(async () => {
    host.emit("close-requested", null);
    await vi.advanceTimersByTimeAsync(0);
  });
  expect(host.commands()).not.toContain("plugin:window|destroy");
  expect(view.result.current.notice).toEqual({ text: "Couldn't save: disk full", kind: "error" });

  await act(async () => {
    host.emit("close-requested", null);
    await vi.advanceTimersByTimeAsync(0);
  });
  expect(host.commands().slice(-2)).toEqual(["book_save", "plugin:window|destroy"]);
});

test("stops listening to the close request when App goes away", async () => {
  const { view } = await renderController();
  view.unmount();
  await act(() => vi.advanceTimersByTimeAsync(0));
  expect(host.commands()).toContain("plugin:event|unlisten");
  host.emit("close-requested", null);
  await act(() => vi.advanceTimersByTimeAsync(0));
  expect(host.commands()).not.toContain("plugin:window|destroy");
});
