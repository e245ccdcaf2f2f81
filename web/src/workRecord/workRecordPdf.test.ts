// @vitest-environment node
// The Record of Work's layout: the page writer's text drawing is watched, so each test checks
// what lands where; the fonts are the real WOFF files, served to the layout's fetch from disk.
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { PDFDocument, type PDFPage, type RGB } from "pdf-lib";
import { afterEach, beforeEach, describe, expect, test, vi } from "vitest";
import { HEAT_COLORS, PDF_FONT_URLS, PdfPageWriter, pdfRgb, toBase64, workRecordPdf, wrapWords } from "./workRecordPdf";
import { interfaceText } from "../text";
import type { WorkDay, WorkSummary } from "./workRecord";

const require = createRequire(import.meta.url);

function fontFile(url: string): string {
  const name = /(literata|courier-prime|special-elite)-latin-\d{3}-(normal|italic)\.woff/.exec(url);
  if (!name) throw new Error(`unexpected font address ${url}`);
  return require.resolve(`@fontsource/${name[1]}/files/${name[0]}`);
}

interface Draw {
  text: string;
  x: number;
  y: number;
  size: number;
  font: string;
  color: RGB;
  page: number;
}

/** A rectangle or a line drawn: a rectangle's corner and size, or a line's two ends. */
interface Shape {
  kind: "rect" | "line";
  at: number[];
  /** Unset for a line in the rule colour by default. */
  color?: RGB;
  thickness?: number;
}

let draws: Draw[] = [];
let shapes: Shape[] = [];
const pageNumbers = new Map<PDFPage, number>();

beforeEach(() => {
  draws = [];
  shapes = [];
  vi.stubGlobal("fetch", async (url: string) => new Response(readFileSync(fontFile(url))));
  const { place, rect, line } = PdfPageWriter.prototype;
  vi.spyOn(PdfPageWriter.prototype, "place").mockImplementation(function (this: PdfPageWriter, text, options) {
    if (!pageNumbers.has(this.page)) pageNumbers.set(this.page, pageNumbers.size);
    const { x, y, size, font, color } = options;
    draws.push({ text, x, y, size, font: font.name, color, page: pageNumbers.get(this.page) as number });
    place.call(this, text, options);
  });
  vi.spyOn(PdfPageWriter.prototype, "rect").mockImplementation(function (this: PdfPageWriter, x, y, width, height, color) {
    shapes.push({ kind: "rect", at: [x, y, width, height], color });
    rect.call(this, x, y, width, height, color);
  });
  vi.spyOn(PdfPageWriter.prototype, "line").mockImplementation(function (this: PdfPageWriter, x1, y1, x2, y2, thickness, color) {
    shapes.push({ kind: "line", at: [x1, y1, x2, y2], thickness, color });
    line.call(this, x1, y1, x2, y2, thickness, color);
  });
});

afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
  pageNumbers.clear();
});

/** Everything drawn, in drawing order (letter-spaced labels come out whole). */
const allText = () => draws.map((d) => d.text).join("");
const drawsOf = (text: string) => draws.filter((d) => d.text === text);

/** The first letter of a letter-spaced label. */
function labelAt(text: string): Draw {
  const i = draws.findIndex((_, k) => draws.slice(k, k + text.length).map((d) => d.text).join("") === text);
  if (i < 0) throw new Error(`${text} is not drawn`);
  return draws[i] as Draw;
}

const at = (y: number, mo: number, d: number, h = 12, mi = 0) => new Date(y, mo - 1, d, h, mi).getTime();

function day(date: number, fields: Partial<WorkDay> = {}): WorkDay {
  return {
    day: new Date(new Date(date).setHours(0, 0, 0, 0)).getTime(),
    first: date,
    last: date,
    sittings: 1,
    saves: 1,
    added: 120,
    removed: 0,
    typed: 120,
    pasted: 0,
    atOnce: 0,
    counted: true,
    where: ["Story"],
    level: 1,
    ...fields,
  };
}

function summaryOf(fields: Partial<WorkSummary> = {}): WorkSummary {
  const days = fields.days ?? [day(at(2025, 3, 5, 9, 5))];
  return {
    started: at(2025, 3, 5, 9),
    lastWorked: days.length > 0 ? (days[days.length - 1] as WorkDay).last : null,
    recordSince: null,
    daysWorked: days.length,
    sessions: days.length,
    saves: days.length,
    removed: 0,
    typed: 120,
    pasted: 0,
    pastesSince: at(2025, 3, 5, 9),
    days,
    months: [{ year: 2025, month: 2 }],
    milestones: [],
    intact: true,
    brokenAt: null,
    recordId: "0123 4567 89AB CDEF 0123 4567",
    ...fields,
  };
}

// The record's colours, by their digits.
const INK = pdfRgb("#1E1E1C");
const SOFT = pdfRgb("#55534D");
const FAINT = pdfRgb("#A39C93");
const ACCENT = pdfRgb("#963F26");
const GREEN = pdfRgb("#3F6844");
const PAPER = pdfRgb("#FFFCF8");
const SHADES = ["#F3ECE3", "#EBCDB8", "#D9A386", "#BB6A4D", "#8A3720"].map(pdfRgb);

/** The texts drawn in a font at a size, in drawing order, joined as the lines of a paragraph. */
const paragraphsIn = (font: RegExp, size: number) =>
  draws
    .filter((d) => font.test(d.font) && d.size === size)
    .map((d) => d.text)
    .join(" ");

const make = (summary: WorkSummary, { title = "The Long Field", author = "Ada Quill", full = false } = {}) =>
  workRecordPdf(summary, title, author, "0.6.0", full);

describe("helpers", () => {
  const byLetters = { widthOfTextAtSize: (text: string, size: number) => text.length * size };

  test.each([
    ["", []],
    [" \n\t ", []],
    ["one two three", ["one two", "three"]],
    ["  one\u00A0two\n\nthree  ", ["one two", "three"]],
    ["extraordinarily long words", ["extraordinarily", "long", "words"]],
    ["a b c d e f", ["a b c d", "e f"]],
  ])("wrapWords(%j) at 7 letters", (text, lines) => {
    expect(wrapWords(text, byLetters, 1, 7)).toEqual(lines);
  });

  test("toBase64 is standard base64 with padding, also past one slice", () => {
    const encode = (text: string) => toBase64(new TextEncoder().encode(text));
    expect(["", "f", "fo", "foo", "foob", "fooba", "foobar"].map(encode)).toEqual([
      "",
      "Zg==",
      "Zm8=",
      "Zm9v",
      "Zm9vYg==",
      "Zm9vYmE=",
      "Zm9vYmFy",
    ]);
    const bytes = Uint8Array.from({ length: 200_003 }, (_, i) => (i * 7 + (i >> 8)) & 0xff);
    expect(toBase64(bytes)).toBe(Buffer.from(bytes).toString("base64"));
  });

  test("colours are hex digits turned into 0..1 components", () => {
    expect(pdfRgb("#963F26")).toEqual({ type: "RGB", red: 0x96 / 255, green: 0x3f / 255, blue: 0x26 / 255 });
    expect(HEAT_COLORS).toHaveLength(5);
    expect(() => pdfRgb("#12345")).toThrow();
  });
});

// Each run embeds six fonts; a busy machine needs more than the default five seconds.
describe("workRecordPdf", { timeout: 30_000 }, () => {
  test("US Letter pages, the document's metadata and six embedded subset fonts", async () => {
    const bytes = await make(summaryOf(), { full: true });
    const pdf = await PDFDocument.load(bytes, { updateMetadata: false });
    expect(pdf.getPageCount()).toBe(Math.max(...draws.map((d) => d.page)) + 1);
    for (const page of pdf.getPages()) expect([page.getWidth(), page.getHeight()]).toEqual([612, 792]);
    expect(pdf.getTitle()).toBe("The Long Field · Record of Work · Full");
    expect(pdf.getAuthor()).toBe("Ada Quill");
    expect(pdf.getCreator()).toBe("VESPERLINE 0.6.0");
    expect(pdf.getProducer()).toBe("VESPERLINE");
    expect(new Set(draws.map((d) => d.font)).size).toBe(6);
    const fontFiles = Object.values(PDF_FONT_URLS).reduce((sum, url) => sum + readFileSync(fontFile(url)).length, 0);
    expect(bytes.length).toBeLessThan(fontFiles / 2);
  });

  test("a font that cannot be loaded fails the record; the fonts are fetched again next time, then kept", async () => {
    vi.resetModules();
    const fresh = await import("./workRecordPdf");
    const fetchFont = vi.fn(async (url: string) => new Response(readFileSync(fontFile(url))));
    vi.stubGlobal("fetch", async (url: string) => (url.includes("special-elite") ? new Response("", { status: 404 }) : fetchFont(url)));
    await expect(fresh.workRecordPdf(summaryOf(), "T", "", "0.6.0", false)).rejects.toThrow(/special-elite.*\(404\)/);
    vi.stubGlobal("fetch", fetchFont);
    fetchFont.mockClear();
    await fresh.workRecordPdf(summaryOf(), "T", "", "0.6.0", false);
    await fresh.workRecordPdf(summaryOf(), "T", "", "0.6.0", true);
    expect(fetchFont).toHaveBeenCalledTimes(6);
  });

  test("a blank title is Untitled; without an author there is no byline", async () => {
    const bytes = await make(summaryOf(), { title: "  ", author: " " });
    const pdf = await PDFDocument.load(bytes, { updateMetadata: false });
    expect(pdf.getTitle()).toBe("Untitled · Record of Work");
    expect(pdf.getAuthor()).toBe("");
    expect(drawsOf("Untitled")).toHaveLength(1);
    expect(draws.filter((d) => d.text.startsWith("by "))).toEqual([]);
  });

  test("characters outside the fonts are drawn as ? but kept in the metadata", async () => {
    const bytes = await make(summaryOf(), { title: "Война и мир", author: "Léa Ñúñez" });
    expect(drawsOf("????? ? ???")).toHaveLength(1);
    expect(drawsOf("by Léa Ñúñez")).toHaveLength(1);
    expect((await PDFDocument.load(bytes, { updateMetadata: false })).getTitle()).toBe("Война и мир · Record of Work");
  });

  test("a history without saves: dashes, no calendar, and no log even in full", async () => {
    await make(summaryOf({ started: null, lastWorked: null, days: [], months: [], sessions: 0, saves: 0, typed: 0 }), {
      full: true,
    });
    expect(drawsOf("–")).toHaveLength(2);
    expect(drawsOf("No work recorded yet.")).toHaveLength(1);
    expect(allText()).not.toContain("DAY BY DAY");
    expect(allText()).not.toContain("About these numbers");
    expect(allText()).not.toContain("Page 1 of");
  });

  test.each([
    ["not counted yet", { pastesSince: null }, "not counted yet", "counted from the next save on"],
    ["marker after the last save", { pastesSince: at(2025, 3, 6) }, "not counted yet", "counted from the next save on"],
    ["counted from the start", { pastesSince: at(2025, 3, 5, 9, 1) }, "about 20 words", null],
    ["counted since a later day", { pastesSince: at(2025, 3, 5, 9, 2), started: at(2025, 3, 5, 9) }, "about 20 words", "counted since Mar 5, 2025"],
  ])("pasted words when %s", async (_, fields, value, note) => {
    await make(summaryOf({ pasted: 120, ...fields }));
    const column = labelAt("WORDS PASTED");
    const inColumn = draws.filter((d) => d.x === column.x && d.y < column.y && d.y >= column.y - 31);
    expect(inColumn.map((d) => d.text)).toEqual(note === null ? [value] : [value, note]);
  });

  test.each([
    [7, "from entry 7 on"],
    [null, "from entry ? on"],
  ])("an altered record (first bad entry %s) says so", async (brokenAt, expected) => {
    await make(summaryOf({ intact: false, brokenAt }));
    expect(drawsOf("Altered")).toHaveLength(1);
    expect(drawsOf("Intact")).toHaveLength(0);
    expect(allText()).toContain(expected);
  });

  test.each([
    ["intact", true, "Intact", GREEN, [[0, 5, 4.5, 0], [4.5, 0, 13, 11]]],
    ["altered", false, "Altered", ACCENT, [[0, 0, 10, 10], [0, 10, 10, 0]]],
  ])("an %s record has its mark and its word in its colour", async (_, intact, word, color, strokes) => {
    await make(summaryOf({ intact, brokenAt: intact ? null : 4 }));
    const said = drawsOf(word)[0] as Draw;
    expect(said.color).toEqual(color);
    // The mark's strokes, from the corner at x 56, one point above the word's baseline.
    const mark = shapes.filter((shape) => shape.kind === "line" && shape.thickness === 2);
    expect(mark.map((shape) => shape.color)).toEqual([color, color]);
    expect(mark.map(({ at: [x1, y1, x2, y2] }) => [x1! - 56, y1! - said.y - 1, x2! - 56, y2! - said.y - 1])).toEqual(strokes);
  });

  test("the calendar's shades: a worked day by its level, the rest of the worked range, and the days outside it", async () => {
    const days = [4, 5, 6, 10].map((d, i) => day(at(2025, 3, d, 10), { level: (i + 1) as WorkDay["level"] }));
    await make(summaryOf({ days, started: at(2025, 3, 3, 9) }));
    // Each day's number sits 2 pt right of and 4 pt above its cell's corner.
    const cell = (n: number) => {
      const number = draws.find((d) => d.text === String(n) && d.size === 6) as Draw;
      const fill = shapes.find((shape) => shape.kind === "rect" && shape.at[0] === number.x - 2 && shape.at[1] === number.y - 4);
      return [n, fill?.color, number.color];
    };
    expect([1, 3, 4, 5, 6, 7, 10, 20].map(cell)).toEqual([
      [1, PAPER, FAINT],
      [3, SHADES[0], SOFT],
      [4, SHADES[1], INK],
      [5, SHADES[2], INK],
      [6, SHADES[3], PAPER],
      [7, SHADES[0], SOFT],
      [10, SHADES[4], PAPER],
      [20, PAPER, FAINT],
    ]);
    const legend = shapes.filter((shape) => shape.kind === "rect" && shape.at[2] === 9 && shape.at[3] === 9);
    expect(legend.map((shape) => shape.color)).toEqual(SHADES.slice(1));
  });

  test.each([
    ["kept from the start", null, ""],
    ["begun later", at(2025, 3, 1), "This book was started before VESPERLINE kept a record. The record begins on Mar 1, 2025."],
  ])("a record %s says so under the introduction", async (_, recordSince, expected) => {
    await make(summaryOf({ recordSince }));
    expect(paragraphsIn(/Italic/, 9.5)).toBe(expected);
  });

  test.each([
    ["counted from the start", { pastesSince: at(2025, 3, 5, 9, 1) }, ""],
    [
      "not counted yet",
      { pastesSince: null },
      "Pastes aren’t counted in this record yet: they’re counted from the next save on. Until then, a large addition in a single save is shown as “at once” rather than as typed.",
    ],
    [
      "counted since a later day",
      { pastesSince: at(2025, 3, 5, 9, 2) },
      "Pastes have been counted since Mar 5, 2025. Before that, a large addition in a single save is shown as “at once” rather than as typed.",
    ],
  ])("the full record, pastes %s: what the notes under the log say of them", async (_, fields, expected) => {
    await make(summaryOf(fields), { full: true });
    const about = interfaceText.ui.workRecord.pdf.about;
    const notes = paragraphsIn(/Italic/, 8.5);
    expect(notes.startsWith(about.slice(0, 40))).toBe(true);
    expect(notes.slice(notes.indexOf("Times are this computer’s local time.") + 37).trim()).toBe(expected);
  });

  test("nine milestones run five down the left, four down the right", async () => {
    const milestones = Array.from({ length: 9 }, (_, i) => ({ label: `Milestone ${i}`, at: at(2025, 3, i + 1) }));
    await make(summaryOf({ milestones }));
    const placed = milestones.map((m) => drawsOf(m.label)[0] as Draw);
    expect(placed.map((d) => d.x)).toEqual([138, 138, 138, 138, 138, 388, 388, 388, 388]);
    expect(placed[5]!.y).toBe(placed[0]!.y);
    expect(placed[4]!.y).toBe(placed[0]!.y - 60);
    expect(drawsOf("Mar 1, 2025")[0]!.x).toBe(56);
  });

  test("four months take two bands of the calendar", async () => {
    const months = [10, 11, 0, 1].map((month, i) => ({ year: i < 2 ? 2024 : 2025, month }));
    await make(summaryOf({ months, started: at(2024, 11, 3) }));
    const names = ["November 2024", "December 2024", "January 2025", "February 2025"].map((n) => drawsOf(n)[0] as Draw);
    expect(names.map((d) => d.x)).toEqual([56, 230, 404, 56]);
    expect(names[1]!.y).toBe(names[0]!.y);
    expect(names[3]!.y).toBe(names[0]!.y - 110);
  });

  test("the full record's log: rows by height, new pages with the header and column row, page numbers", async () => {
    const days = Array.from({ length: 60 }, (_, i) =>
      day(at(2025, 1, 1 + i, 9, 5), {
        where: i === 0 ? ["Story", "Cast", "World", "Mood", "Vowlet", "Title", "Synopsis", "Outline", "Open questions", "Thoughts"] : ["Story"],
      }),
    );
    await make(summaryOf({ days, months: [0, 1, 2].map((month) => ({ year: 2025, month })), started: at(2025, 1, 1) }), { full: true });
    const pages = Math.max(...draws.map((d) => d.page)) + 1;
    expect(pages).toBeGreaterThan(1);
    const dates = drawsOf("Wed, Jan 1").concat(drawsOf("Thu, Jan 2"), drawsOf("Fri, Jan 3"));
    expect(dates[0]!.y - dates[1]!.y).toBe(37);
    expect(dates[1]!.y - dates[2]!.y).toBe(15);
    for (let page = 0; page < pages; page++) {
      expect(drawsOf(`Page ${page + 1} of ${pages}`).filter((d) => d.page === page)).toHaveLength(1);
      expect(draws.filter((d) => d.page === page && d.text.startsWith("Made "))).toHaveLength(1);
      for (const d of draws.filter((x) => x.page === page && x.y !== 56)) expect(d.y).toBeGreaterThanOrEqual(86);
    }
    expect(pages).toBeGreaterThan(2);
    const continued = draws.filter((d) => d.page === pages - 1);
    expect(continued[0]).toMatchObject({ text: expect.stringMatching(/^The Long Field · Record of Work · Full · \w{3} \d+, \d{4}$/), y: 736 });
    expect(continued[1]).toMatchObject({ text: "Date", y: 710 });
  });

  test("log cells: quiet days, tiny amounts and days before paste counting", async () => {
    const days = [
      day(at(2025, 3, 3, 10), { typed: 0, added: 0, where: [] }),
      day(at(2025, 3, 4, 10), { typed: 0, added: 0, where: ["Story", "Cast"] }),
      day(at(2025, 3, 5, 10), { typed: 2, pasted: 2, removed: 1, where: [] }),
      day(at(2025, 3, 6, 10), { counted: false, typed: 10, atOnce: 600 }),
    ];
    await make(summaryOf({ days, started: at(2025, 3, 3) }), { full: true });
    const row = (date: string) => {
      const { y, page } = drawsOf(date)[0] as Draw;
      return draws.filter((d) => d.y === y && d.page === page).map((d) => d.text);
    };
    expect(row("Mon, Mar 3")).toEqual(["Mon, Mar 3", "10:00 am", "1", "1", "–", "–", "–", "rearranging"]);
    expect(row("Tue, Mar 4")).toEqual(["Tue, Mar 4", "10:00 am", "1", "1", "–", "–", "–", "Story · Cast"]);
    expect(row("Wed, Mar 5")).toEqual(["Wed, Mar 5", "10:00 am", "1", "1", "<1", "0", "<1", "–"]);
    expect(row("Thu, Mar 6")).toEqual(["Thu, Mar 6", "10:00 am", "1", "1", "2", "100 at once", "–", "Story"]);
    expect(drawsOf("rearranging")[0]!.font).toBe(drawsOf("100 at once")[0]!.font);
  });
});
