// App's handler of Make PDF: the notices of each outcome, and the pending save before anything.
import { afterEach, beforeEach, describe, expect, test, vi } from "vitest";
import { installHostDouble, type HostDouble } from "../../test/support/hostDouble";
import { BookController, defaultBook } from "../book";
import { saveDialog } from "../ipc";
import { makeRecordOfWork, type RecordOfWorkContext } from "./makeRecordOfWork";
import type { RecordSaved } from "./showYourWork";

const run = vi.hoisted(() => ({ showYourWork: vi.fn<(...args: unknown[]) => Promise<RecordSaved | null>>() }));
vi.mock("./showYourWork", () => run);

let host: HostDouble | undefined;
beforeEach(() => {
  run.showYourWork.mockReset();
  host = installHostDouble();
});
afterEach(() => host?.remove());

function context(fields: Partial<RecordOfWorkContext> = {}) {
  const order: string[] = [];
  const said: Array<[string, string | undefined, string | undefined]> = [];
  const ctx: RecordOfWorkContext = {
    path: "/b/Field.vesperline",
    book: defaultBook(1),
    closeDialog: () => order.push("close"),
    flush: async () => {
      order.push("flush");
      return true;
    },
    say: (text, kind, scope) => said.push([text, kind, scope]),
    focusInstead: () => null,
    ...fields,
  };
  return { ctx, order, said };
}

// Outside the program the save dialog names no file, so a notebook made there has none.
async function pathOfNotebookMadeOutside(): Promise<string | null> {
  host?.remove();
  const controller = new BookController(defaultBook(1), { onPath() {}, onNotice() {}, onDocument() {}, onNotebook() {} });
  const path = await saveDialog({ defaultPath: "Field.vesperline" });
  expect(await controller.create(path ?? "", defaultBook(2))).toBe(true);
  return controller.path;
}

test.each([
  ["no notebook is open", async () => null],
  ["the page is outside the program", pathOfNotebookMadeOutside],
])("when %s it says to open one first", async (_, pathNow) => {
  const { ctx, order, said } = context({ path: await pathNow() });
  await makeRecordOfWork(false, ctx);
  expect(order).toEqual(["close"]);
  expect(said).toEqual([["Open a notebook first, then choose Show Your Work again.", "info", undefined]]);
  expect(run.showYourWork).not.toHaveBeenCalled();
});

const busy = () => document.documentElement.getAttribute("data-busy");

test("saves first, then makes the record, busy meanwhile, and says it was saved and opened", async () => {
  let busyDuringRun: string | null = null;
  run.showYourWork.mockImplementation(async () => {
    busyDuringRun = busy();
    return { opened: true, path: "/r/Field.pdf" };
  });
  const { ctx, order, said } = context();
  await makeRecordOfWork(true, ctx);
  expect(order).toEqual(["close", "flush"]);
  expect(run.showYourWork).toHaveBeenCalledWith("/b/Field.vesperline", ctx.book, true);
  expect(said).toEqual([["Saved and opened your Record of Work", "info", undefined]]);
  expect(busyDuringRun).toBe("record-of-work");
  expect(busy()).toBeNull();
});

test("a cancelled save dialog ends quietly", async () => {
  run.showYourWork.mockResolvedValue(null);
  const { ctx, said } = context();
  await makeRecordOfWork(false, ctx);
  expect(said).toEqual([]);
});

test("a failure is shown in the error notice with its text, a notice about the notebook", async () => {
  run.showYourWork.mockRejectedValue(new Error("Only PDFs can be saved here."));
  const { ctx, said } = context();
  await makeRecordOfWork(false, ctx);
  expect(said).toEqual([["Couldn’t make the Record of Work: Only PDFs can be saved here.", "error", "notebook"]]);
  expect(busy()).toBeNull();
});

test("a record written that the system cannot open says where it was saved, in plain words; the opener's own go to the log", async () => {
  const launcher = 'Launcher "xdg-open" "/r/Field.pdf" failed with exit status: 3';
  run.showYourWork.mockResolvedValue({ opened: false, error: launcher, path: "/r/Field.pdf" });
  const log = vi.spyOn(console, "warn").mockImplementation(() => undefined);
  const { ctx, said } = context();
  await makeRecordOfWork(true, ctx);
  expect(said).toEqual([["Saved your Record of Work as /r/Field.pdf. No program on this computer could open the PDF.", "error", "notebook"]]);
  expect(log).toHaveBeenCalledWith(expect.stringContaining(launcher));
  log.mockRestore();
  expect(busy()).toBeNull();
});

describe("when the pending changes cannot be saved, the record is made from the history as it stands", () => {
  const launcher = 'Launcher "xdg-open" "/r/Field.pdf" failed with exit status: 3';
  test.each([
    ["opened: the save's error notice stays", { opened: true, path: "/r/Field.pdf" }, []],
    [
      "not opened: where it is",
      { opened: false, error: launcher, path: "/r/Field.pdf" },
      [["Saved your Record of Work as /r/Field.pdf. No program on this computer could open the PDF.", "error", "notebook"]],
    ],
  ] as const)("%s", async (_, saved, notices) => {
    run.showYourWork.mockResolvedValue(saved);
    const log = vi.spyOn(console, "warn").mockImplementation(() => undefined);
    const { ctx, order, said } = context({
      flush: async () => {
        order.push("flush");
        return false;
      },
    });
    await makeRecordOfWork(false, ctx);
    expect(order).toEqual(["close", "flush"]);
    expect(run.showYourWork).toHaveBeenCalledWith("/b/Field.vesperline", ctx.book, false);
    expect(said).toEqual(notices);
    expect(log).toHaveBeenCalledTimes(notices.length);
    log.mockRestore();
    expect(busy()).toBeNull();
  });
});
