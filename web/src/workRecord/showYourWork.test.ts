// Show Your Work's run against a double of the host, with the layout stood in for: what is asked
// of the host, in which order, and what the save dialog proposes.
import { afterEach, beforeEach, describe, expect, test, vi } from "vitest";
import { installHostDouble, type HostDouble } from "../../test/support/hostDouble";
import { defaultBook, type BookDocument } from "../book";
import { longDate } from "./workRecord";
import { recordFileName, showYourWork, withPdfExtension } from "./showYourWork";

const layout = vi.hoisted(() => ({
  workRecordPdf: vi.fn(async () => Uint8Array.from([37, 80, 68, 70, 45])),
}));
vi.mock("./workRecordPdf", () => ({
  workRecordPdf: layout.workRecordPdf,
  toBase64: (bytes: Uint8Array) => Buffer.from(bytes).toString("base64"),
}));

const RECORD = {
  check: { entries: 2, intact: true, broken_at: null },
  entries: [
    { at: "2025-03-05T10:00:00.000Z", kind: "begin", path: "", added: 0, removed: 0, characters: 0, reason: "created" },
    { at: "2025-03-05T10:05:00.000Z", kind: "edit", path: "notes/n1/body", added: 60, removed: 0, characters: 0, reason: null },
  ],
  head: "ab".repeat(32),
};

let host: HostDouble;
let chosen: string | null;

beforeEach(() => {
  chosen = "/home/ada/Books/Chosen.pdf";
  layout.workRecordPdf.mockClear();
  host = installHostDouble((command) => {
    if (command === "book_work_record") return RECORD;
    if (command === "plugin:app|version") return "0.6.0";
    if (command === "plugin:dialog|save") return chosen;
    return null;
  });
});
afterEach(() => host.remove());

function book(fields: Partial<BookDocument> = {}): BookDocument {
  const notes = [{ id: "n1", kind: "outline" }] as unknown as BookDocument["notes"];
  return { ...defaultBook(1), workingTitle: "The Long Field", author: "Ada Quill", notes, ...fields };
}

describe("showYourWork", () => {
  test("asks for the record, lays it out, proposes a name in the notebook's folder and saves", async () => {
    await expect(showYourWork("/home/ada/Books/Field.vesperline", book(), true)).resolves.toEqual({
      opened: true,
      path: "/home/ada/Books/Chosen.pdf",
    });
    expect(host.commands()).toEqual(["plugin:app|version", "book_work_record", "plugin:dialog|save", "save_pdf"]);
    expect(host.calls[1]!.args).toEqual({ path: "/home/ada/Books/Field.vesperline" });
    const [summary, title, author, version, full] = layout.workRecordPdf.mock.calls[0] as unknown as unknown[];
    expect(summary).toMatchObject({ saves: 1, milestones: [{ label: "Record began" }, { label: "Outline started" }] });
    expect([title, author, version, full]).toEqual(["The Long Field", "Ada Quill", "0.6.0", true]);
    expect(host.calls[2]!.args).toEqual({
      options: {
        defaultPath: `/home/ada/Books/The Long Field · Record of Work · ${longDate(Date.now())}.pdf`,
        filters: [{ name: "PDF", extensions: ["pdf"] }],
      },
    });
    expect(host.calls[3]!.args).toEqual({ path: "/home/ada/Books/Chosen.pdf", base64: "JVBERi0=" });
  });

  test("cancelling the save dialog saves nothing", async () => {
    chosen = null;
    await expect(showYourWork("/b/Field.vesperline", book(), false)).resolves.toBeNull();
    expect(host.commands()).not.toContain("save_pdf");
  });

  test("a failure is reported before the save dialog opens", async () => {
    host.answer((command) => {
      if (command === "book_work_record") throw new Error("/b/Gone.vesperline doesn't exist");
      return null;
    });
    await expect(showYourWork("/b/Gone.vesperline", book(), false)).rejects.toThrow("/b/Gone.vesperline doesn't exist");
    layout.workRecordPdf.mockRejectedValueOnce(new Error("font failed"));
    host.answer((command) => (command === "book_work_record" ? RECORD : "0.6.0"));
    await expect(showYourWork("/b/Field.vesperline", book(), false)).rejects.toThrow("font failed");
    expect(host.commands()).not.toContain("plugin:dialog|save");
  });

  test("the host's refusal to write rejects the run", async () => {
    host.answer((command) => {
      if (command === "save_pdf") throw new Error("Permission denied (os error 13)");
      return command === "book_work_record" ? RECORD : command === "plugin:dialog|save" ? "/x/a.pdf" : "0.6.0";
    });
    await expect(showYourWork("/b/Field.vesperline", book(), false)).rejects.toThrow("Permission denied (os error 13)");
  });

  const launcher = 'Launcher "xdg-open" "/x/a.pdf" failed with exit status: 3';
  test.each([
    ["opened", null, { opened: true }],
    ["written but not opened", { opened: false, error: launcher }, { opened: false, error: launcher }],
  ])("a PDF the host wrote and %s resolves with where it is and the opener's outcome", async (_, reply, outcome) => {
    host.answer((command) =>
      command === "save_pdf" ? reply : command === "book_work_record" ? RECORD : command === "plugin:dialog|save" ? "/x/a" : "0.6.0",
    );
    await expect(showYourWork("/b/Field.vesperline", book(), false)).resolves.toEqual({ ...outcome, path: "/x/a.pdf" });
  });
});

describe("file names", () => {
  test.each([
    ["The Long Field", "The Long Field · Record of Work · Mar 5, 2025"],
    ["   ", "Untitled · Record of Work · Mar 5, 2025"],
    ["", "Untitled · Record of Work · Mar 5, 2025"],
    [" Act 1/2: Dawn ", "Act 1-2- Dawn · Record of Work · Mar 5, 2025"],
  ])("title %j proposes %j", (title, name) => {
    expect(recordFileName(title, "Mar 5, 2025")).toBe(name);
  });

  test.each([
    ["/x/Record", "/x/Record.pdf"],
    ["/x/Record.pdf", "/x/Record.pdf"],
    ["/x/Record.PDF", "/x/Record.PDF"],
    ["/x/Record.Pdf", "/x/Record.Pdf"],
    ["/x/Record.pdf.txt", "/x/Record.pdf.txt.pdf"],
  ])("the chosen %j is saved as %j", (path, saved) => {
    expect(withPdfExtension(path)).toBe(saved);
  });

  test("a notebook path without a folder proposes the bare name", async () => {
    await showYourWork("Field.vesperline", book({ workingTitle: "" }), false);
    const options = host.calls.find((c) => c.command === "plugin:dialog|save")!.args.options as { defaultPath: string };
    expect(options.defaultPath).toBe(`Untitled · Record of Work · ${longDate(Date.now())}.pdf`);
  });
});
