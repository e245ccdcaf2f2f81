// What one notebook's session holds lives as long as the notebook: the edits held back, the text
// typed and not yet in the book, and the pictures being imported.
import { afterEach, beforeEach, describe, expect, test, vi } from "vitest";
import * as imports from "../pictures/importPictures";
import { TYPING_PAUSE_MS } from "./heldEdits";
import { NotebookSession } from "./session";

afterEach(() => {
  vi.restoreAllMocks();
  vi.useRealTimers();
});

describe("a session's picture import", () => {
  /** Each batch brings back what `answer` gives for its files, once `finish` is called. */
  let finish: () => void;
  beforeEach(() => {
    vi.spyOn(imports, "importPictures").mockImplementation(
      (files) =>
        new Promise((resolve) => {
          finish = () => resolve(files.filter((file) => file.size > 0).map((_, i) => `data:image/webp;base64,${i}`));
        }),
    );
  });
  const picture = () => new Blob(["p"]);
  const broken = () => new Blob([]);
  const run = async (session: NotebookSession, files: Blob[]) => {
    const batch = session.importPictures(files);
    finish();
    return batch;
  };

  test.each([
    ["one of three is lost", [picture(), broken(), picture()], 2, 1],
    ["every file is lost", [broken(), broken()], 0, 1],
    ["every file is read", [picture()], 1, 0],
    ["no files", [], 0, 0],
  ])("when %s, %i pictures come back and the trouble is told %i time(s)", async (_, files, kept, told) => {
    const trouble = vi.fn();
    expect(await run(new NotebookSession({ onPictureTrouble: trouble }), files)).toHaveLength(kept);
    expect(trouble).toHaveBeenCalledTimes(told);
  });

  test("a batch's trouble is told by the session of its notebook only", async () => {
    const mine = vi.fn();
    const other = vi.fn();
    new NotebookSession({ onPictureTrouble: other });
    await run(new NotebookSession({ onPictureTrouble: mine }), [broken()]);
    expect(mine).toHaveBeenCalledTimes(1);
    expect(other).not.toHaveBeenCalled();
  });

  test("a batch of a notebook left while it runs brings back nothing and tells nothing; the next notebook's batch is whole", async () => {
    const trouble = vi.fn();
    const left = new NotebookSession({ onPictureTrouble: trouble });
    const abandoned = left.importPictures([picture(), broken()]);
    const finishAbandoned = finish;
    left.end();
    const next = new NotebookSession({ onPictureTrouble: trouble });
    const later = next.importPictures([picture()]);
    finishAbandoned();
    finish();
    await expect(abandoned).resolves.toEqual([]);
    await expect(later).resolves.toEqual(["data:image/webp;base64,0"]);
    expect(trouble).not.toHaveBeenCalled();
  });
});

describe("a session's held edits", () => {
  test("a notebook left drops what it holds: neither a later write nor the typing pause writes it", () => {
    vi.useFakeTimers();
    const session = new NotebookSession();
    const written = vi.fn();
    const report = session.held.report();
    report.hold(() => written("typed"), TYPING_PAUSE_MS);
    const plain = vi.fn();
    session.held.hold(plain);
    session.end();
    expect(report.holding).toBe(false);
    session.held.writeAll();
    report.write();
    vi.advanceTimersByTime(10 * TYPING_PAUSE_MS);
    expect(written).not.toHaveBeenCalled();
    expect(plain).not.toHaveBeenCalled();
  });

  test("once the notebook is left, a key typed is neither held nor told", () => {
    vi.useFakeTimers();
    const typing = vi.fn();
    const session = new NotebookSession({ onTyping: typing });
    const report = session.held.report();
    report.hold(() => undefined, TYPING_PAUSE_MS);
    expect(typing).toHaveBeenCalledTimes(1);
    session.end();
    const written = vi.fn();
    report.hold(written, TYPING_PAUSE_MS);
    vi.advanceTimersByTime(10 * TYPING_PAUSE_MS);
    session.held.writeAll();
    expect(report.holding).toBe(false);
    expect(written).not.toHaveBeenCalled();
    expect(typing).toHaveBeenCalledTimes(1);
  });

  test("the edits of one notebook's session are written by that session alone", () => {
    const a = new NotebookSession();
    const b = new NotebookSession();
    const written: string[] = [];
    a.held.report().hold(() => written.push("a"), TYPING_PAUSE_MS);
    b.held.writeAll();
    expect(written).toEqual([]);
    a.held.writeAll();
    expect(written).toEqual(["a"]);
  });
});

test("a session's live texts are its own", () => {
  const a = new NotebookSession();
  const b = new NotebookSession();
  const heard = vi.fn();
  b.live.subscribe("card c1 name", heard);
  a.live.set("card c1 name", "Ada");
  expect(a.live.get("card c1 name")).toBe("Ada");
  expect(b.live.get("card c1 name")).toBeUndefined();
  expect(heard).not.toHaveBeenCalled();
});
