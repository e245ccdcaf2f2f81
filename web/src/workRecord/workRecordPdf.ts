// The Record of Work as a PDF: lays a work summary out on US Letter pages (masthead, figures,
// the record check, milestones, a calendar of the days worked and, in the full record, a log of
// every day), with the interface's three type families embedded as subsets. Loaded on demand by
// Show Your Work; `toBase64` turns the bytes into the text that `save_pdf` takes.

import {
  cleanText,
  degrees,
  drawLinesOfText,
  lineSplit,
  PDFDocument,
  rgb,
  type PDFFont,
  type PDFHexString,
  type PDFName,
  type PDFPage,
  type RGB,
} from "pdf-lib";
import { fillTemplate, interfaceText } from "../text";
import {
  dayKey,
  groupDigits,
  longDate,
  monthName,
  timeSpan,
  weekdayDate,
  words,
  type Instant,
  type WorkDay,
  type WorkSummary,
} from "./workRecord";
import { embedFonts, type PdfFonts } from "./pdfFonts";

export { PDF_FONT_URLS, type PdfFonts } from "./pdfFonts";

/** A colour given as six hexadecimal digits ("#963F26") as a PDF RGB colour. */
export function pdfRgb(hex: string): RGB {
  const digits = hex.replace(/^#/, "");
  if (!/^[0-9a-fA-F]{6}$/.test(digits)) throw new Error(`not a colour: ${hex}`);
  const channel = (i: number) => parseInt(digits.slice(i, i + 2), 16) / 255;
  return rgb(channel(0), channel(2), channel(4));
}

const INK = pdfRgb("#1E1E1C");
const SOFT = pdfRgb("#55534D");
const FAINT = pdfRgb("#A39C93");
const ACCENT = pdfRgb("#963F26");
const RULE = pdfRgb("#D9C7B8");
const GREEN = pdfRgb("#3F6844");
const PAPER = pdfRgb("#FFFCF8");

/** The calendar's shades: a day in the worked range without work, then levels 1 to 4. */
export const HEAT_COLORS = ["#F3ECE3", "#EBCDB8", "#D9A386", "#BB6A4D", "#8A3720"] as const;
const HEAT = HEAT_COLORS.map(pdfRgb);

const PAGE_WIDTH = 612;
const PAGE_HEIGHT = 792;
const LEFT = 56;
const RIGHT = 556;
const TEXT_WIDTH = 500;
const TOP = 736;
const BOTTOM = 86;
const FOOTER_RULE_Y = 70;
const FOOTER_Y = 56;

const WHITE_SPACE = /[\t-\r \u00A0\u1680\u2000-\u200A\u2028\u2029\u202F\u205F\u3000\uFEFF]+/;
const LINE_BREAKS = /[\n\r\u2028\u2029]+/g;

/**
 * Splits a text at runs of white space into lines no wider than `width` in the font at the size;
 * a word wider than `width` stands alone, unbroken. An empty text gives no lines.
 */
export function wrapWords(text: string, font: Pick<PDFFont, "widthOfTextAtSize">, size: number, width: number): string[] {
  const lines: string[] = [];
  let line = "";
  for (const word of text.split(WHITE_SPACE)) {
    if (word === "") continue;
    const candidate = line === "" ? word : `${line} ${word}`;
    if (line !== "" && font.widthOfTextAtSize(candidate, size) > width) {
      lines.push(line);
      line = word;
    } else {
      line = candidate;
    }
  }
  if (line !== "") lines.push(line);
  return lines;
}

const BASE64_SLICE = 32_768;

/** Standard base64 (with padding) of the bytes; large inputs are converted slice by slice. */
export function toBase64(bytes: Uint8Array): string {
  const parts: string[] = [];
  for (let i = 0; i < bytes.length; i += BASE64_SLICE) {
    parts.push(String.fromCharCode.apply(null, bytes.subarray(i, i + BASE64_SLICE) as unknown as number[]));
  }
  return btoa(parts.join(""));
}

// What the layout asks of a font, answered once per text and document: the font engine lays a
// text out anew at every call (glyphs, kerning, ligatures), and the record draws and measures the
// same short texts (the letters of its labels, the day numbers) hundreds of times.
class FontTexts {
  private readonly known: Set<number>;
  private readonly shown = new Map<string, string>();
  private readonly widths = new Map<string, number>();
  private readonly encoded = new Map<string, PDFHexString>();

  constructor(readonly font: PDFFont) {
    this.known = new Set(font.getCharacterSet());
  }

  // The embedded fonts hold the Latin characters only: any other character of the writer's own
  // texts (title, author) is drawn as "?" rather than as an empty box.
  drawable(text: string): string {
    let out = this.shown.get(text);
    if (out === undefined) {
      out = "";
      for (const char of text.replace(LINE_BREAKS, " ")) {
        const code = char.codePointAt(0) as number;
        out += code < 0x20 || code === 0x7f ? " " : this.known.has(code) ? char : "?";
      }
      this.shown.set(text, out);
    }
    return out;
  }

  /** The width at `size` of a text as it stands, as the font measures it. */
  width(text: string, size: number): number {
    // The font's width at a size is its width at 1,000 units scaled by size / 1,000.
    let units = this.widths.get(text);
    if (units === undefined) {
      units = this.font.widthOfTextAtSize(text, 1000);
      this.widths.set(text, units);
    }
    return units * (size / 1000);
  }

  /** The glyphs of one line as the page's text operator shows them (they join the subset). */
  encode(line: string): PDFHexString {
    let glyphs = this.encoded.get(line);
    if (glyphs === undefined) {
      glyphs = this.font.encodeText(line);
      this.encoded.set(line, glyphs);
    }
    return glyphs;
  }
}

const fontTexts = new WeakMap<PDFFont, FontTexts>();

function textsOf(font: PDFFont): FontTexts {
  let texts = fontTexts.get(font);
  if (!texts) {
    texts = new FontTexts(font);
    fontTexts.set(font, texts);
  }
  return texts;
}

function drawable(font: PDFFont, text: string): string {
  return textsOf(font).drawable(text);
}

function textWidth(font: PDFFont, text: string, size: number): number {
  return textsOf(font).width(drawable(font, text), size);
}

/** A font whose widths the word wrapper asks once per text. */
function measured(font: PDFFont): Pick<PDFFont, "widthOfTextAtSize"> {
  const texts = textsOf(font);
  return { widthOfTextAtSize: (text, size) => texts.width(text, size) };
}

// The leading the page's text operators carry; one line each, so it moves nothing.
const TEXT_LEADING = 24;

interface ParaOptions {
  color?: RGB;
  x?: number;
  width?: number;
  leading?: number;
}

interface LabelOptions {
  x?: number;
  color?: RGB;
  size?: number;
  y?: number;
}

/** Draws onto the document's pages from the top down, starting new pages as the content needs. */
export class PdfPageWriter {
  readonly pages: PDFPage[] = [];
  page!: PDFPage;
  y = TOP;

  constructor(
    readonly doc: PDFDocument,
    readonly f: PdfFonts,
    readonly running: string,
  ) {
    this.newPage(true);
  }

  /** Adds a page on paper colour; every page but the first starts with the running header. */
  newPage(first = false): void {
    this.page = this.doc.addPage([PAGE_WIDTH, PAGE_HEIGHT]);
    this.page.drawRectangle({ x: 0, y: 0, width: PAGE_WIDTH, height: PAGE_HEIGHT, color: PAPER });
    this.pages.push(this.page);
    this.y = TOP;
    if (!first) {
      this.text(this.running, LEFT, 8, this.f.label, SOFT, TOP);
      this.y -= 26;
    }
  }

  /** Starts a new page unless `height` more points fit above the bottom margin. */
  need(height: number): void {
    if (this.y - height < BOTTOM) this.newPage();
  }

  /** Draws a text with its baseline at `y` (the current line by default); `y` stays. */
  text(text: string, x: number, size: number, font: PDFFont, color: RGB = INK, y = this.y): void {
    const shown = drawable(font, text);
    if (shown !== "") this.place(shown, { x, y, size, font, color });
  }

  /**
   * Puts a text whose characters the font holds on the current page: the operators the page's own
   * text drawing writes, but with one font entry per page and font (the page's drawing adds an
   * entry at every call, looking through all the others first).
   */
  place(shown: string, { x, y, size, font, color }: { x: number; y: number; size: number; font: PDFFont; color: RGB }): void {
    const texts = textsOf(font);
    const lines = lineSplit(cleanText(shown)).map((line) => texts.encode(line));
    const flat = degrees(0);
    this.page.pushOperators(
      ...drawLinesOfText(lines, { color, font: this.fontKey(font), size, rotate: flat, xSkew: flat, ySkew: flat, x, y, lineHeight: TEXT_LEADING }),
    );
  }

  private readonly fontKeys = new WeakMap<PDFPage, Map<PDFFont, PDFName>>();

  private fontKey(font: PDFFont): PDFName {
    let keys = this.fontKeys.get(this.page);
    if (!keys) this.fontKeys.set(this.page, (keys = new Map()));
    let key = keys.get(font);
    if (!key) keys.set(font, (key = this.page.node.newFontDictionary(font.name, font.ref)));
    return key;
  }

  /** A wrapped paragraph, line by line, each line on a page where it fits. */
  para(text: string, size: number, font: PDFFont, { color = SOFT, x = LEFT, width = TEXT_WIDTH, leading = 1.45 }: ParaOptions = {}): void {
    for (const line of wrapWords(drawable(font, text), measured(font), size, width)) {
      this.need(size * leading);
      this.text(line, x, size, font, color);
      this.y -= size * leading;
    }
  }

  /** Letter-spaced capitals in the bold label face; `y` stays. */
  label(text: string, { x = LEFT, color = ACCENT, size = 8, y = this.y }: LabelOptions = {}): void {
    let at = x;
    for (const char of text) {
      this.text(char, at, size, this.f.labelBold, color, y);
      at += textWidth(this.f.labelBold, char, size) + 0.18 * size;
    }
  }

  /** A hairline across the text width, with space before and after. */
  rule(before = 10, after = 18): void {
    this.y -= before;
    this.line(LEFT, this.y, RIGHT, this.y);
    this.y -= after;
  }

  /** A section's label, with its note in italics under it. */
  heading(text: string, note?: string): void {
    this.need(60);
    this.label(text);
    this.y -= 13;
    if (note !== undefined) {
      this.para(note, 9, this.f.italic);
      this.y -= 2;
    }
    this.y -= 6;
  }

  line(x1: number, y1: number, x2: number, y2: number, thickness = 0.75, color: RGB = RULE): void {
    this.page.drawLine({ start: { x: x1, y: y1 }, end: { x: x2, y: y2 }, thickness, color });
  }

  rect(x: number, y: number, width: number, height: number, color: RGB): void {
    this.page.drawRectangle({ x, y, width, height, color });
  }

  width(text: string, font: PDFFont, size: number): number {
    return textWidth(font, text, size);
  }
}

function trimmed(text: unknown): string {
  return typeof text === "string" ? text.replace(new RegExp(`^${WHITE_SPACE.source}|${WHITE_SPACE.source}$`, "g"), "") : "";
}

/**
 * Lays out the Record of Work of a summary: the summary form, or with `full` the day-by-day log
 * as well. Resolves to the PDF's bytes; rejects when a font cannot be loaded or the writer fails.
 */
export async function workRecordPdf(
  summary: WorkSummary,
  title: string,
  author: string,
  version: string,
  full: boolean,
): Promise<Uint8Array> {
  const t = interfaceText.ui.workRecord.pdf;
  const book = trimmed(title) || "Untitled";
  const name = trimmed(author);
  const docTitle = full ? t.fullTitle : t.title;
  const today = longDate(Date.now());

  const doc = await PDFDocument.create();
  const f = await embedFonts(doc);
  doc.setTitle(`${book} · ${docTitle}`, { showInWindowTitleBar: true });
  doc.setAuthor(name);
  doc.setCreator(`VESPERLINE ${version}`);
  doc.setProducer("VESPERLINE");

  const w = new PdfPageWriter(doc, f, [book, docTitle, today].join(" · "));

  // Masthead.
  let x = LEFT;
  for (const letter of t.brand) {
    w.text(letter, x, 10, f.stamp, ACCENT);
    x += w.width(letter, f.stamp, 10) + 3;
  }
  w.y -= 34;
  w.text(docTitle, LEFT, 28, f.semi);
  w.y -= 26;
  w.text(book, LEFT, 17, f.italic);
  if (name !== "") {
    w.y -= 18;
    w.text(fillTemplate(t.byAuthor, { author: name }), LEFT, 10, f.label, SOFT);
  }
  w.rule(12, 16);

  w.para(t.intro, 9.5, f.body);
  if (summary.recordSince !== null) {
    w.y -= 4;
    w.para(fillTemplate(t.recordSince, { date: longDate(summary.recordSince) }), 9.5, f.italic);
  }
  w.y -= 10;

  const pastes = pasteState(summary);
  drawFigures(w, summary, pastes);
  drawCheck(w, summary, today);
  drawMilestones(w, summary);
  drawCalendar(w, summary);
  w.rule(2, 16);
  if (full && summary.days.length > 0) drawLog(w, summary, pastes);

  const total = w.pages.length;
  w.pages.forEach((page, i) => {
    w.page = page;
    w.line(LEFT, FOOTER_RULE_Y, RIGHT, FOOTER_RULE_Y);
    w.text(fillTemplate(t.footer, { date: today, version }), LEFT, 7.5, f.label, SOFT, FOOTER_Y);
    if (total > 1) {
      const pageOf = fillTemplate(t.pageOf, { n: i + 1, total });
      w.text(pageOf, RIGHT - w.width(pageOf, f.label, 7.5), 7.5, f.label, SOFT, FOOTER_Y);
    }
  });
  return doc.save();
}

type PasteState = "counted" | "notYet" | "since";

function pasteState(s: WorkSummary): PasteState {
  if (s.pastesSince === null || (s.lastWorked !== null && s.pastesSince > s.lastWorked)) return "notYet";
  if (s.started !== null && s.pastesSince - s.started > 60_000) return "since";
  return "counted";
}

function aboutWords(characters: number): string {
  return fillTemplate(interfaceText.ui.workRecord.pdf.aboutWords, { n: words(characters) });
}

function drawFigures(w: PdfPageWriter, s: WorkSummary, pastes: PasteState): void {
  const t = interfaceText.ui.workRecord.pdf;
  const date = (instant: Instant | null) => (instant === null ? "–" : longDate(instant));
  const rows: Array<Array<[string, string]>> = [
    [
      [t.started, date(s.started)],
      [t.lastWorked, date(s.lastWorked)],
      [t.daysWorked, groupDigits(s.daysWorked)],
      [t.sessions, groupDigits(s.sessions)],
    ],
    [
      [t.saves, groupDigits(s.saves)],
      [t.typed, aboutWords(s.typed)],
      [t.pasted, pastes === "notYet" ? t.notCounted : aboutWords(s.pasted)],
      [t.cut, aboutWords(s.removed)],
    ],
  ];
  const pastedNote =
    pastes === "notYet"
      ? t.notCountedNote
      : pastes === "since" && s.pastesSince !== null
        ? fillTemplate(t.pastedSince, { date: longDate(s.pastesSince) })
        : null;
  rows.forEach((row, r) => {
    row.forEach(([label, value], c) => {
      const x = LEFT + c * 125;
      w.label(label, { x, size: 7 });
      w.text(value, x, value.startsWith("about") ? 11.5 : 15, w.f.body, INK, w.y - 19);
      if (r === 1 && c === 2 && pastedNote !== null) w.text(pastedNote, x, 7.5, w.f.italic, SOFT, w.y - 31);
    });
    w.y -= r === 1 && pastedNote !== null ? 42 : 36;
  });
}

function drawCheck(w: PdfPageWriter, s: WorkSummary, today: string): void {
  const t = interfaceText.ui.workRecord.pdf;
  w.rule(0, 16);
  w.label(t.check, { x: LEFT });
  w.label(t.recordId, { x: 306 });
  w.y -= 22;
  const a = w.y + 1;
  if (s.intact) {
    w.line(56, a + 5, 60.5, a, 2, GREEN);
    w.line(60.5, a, 69, a + 11, 2, GREEN);
    w.text(t.intact, 76, 15, w.f.semi, GREEN);
  } else {
    w.line(56, a, 66, a + 10, 2, ACCENT);
    w.line(56, a + 10, 66, a, 2, ACCENT);
    w.text(t.broken, 76, 15, w.f.semi, ACCENT);
  }
  w.text(s.recordId ?? "–", 306, 11, w.f.labelBold, INK);

  // Two notes side by side: both must fit on this page, so the taller one decides.
  const checkNote = s.intact ? t.intactNote : fillTemplate(t.brokenNote, { n: s.brokenAt ?? "?" });
  const idNote = fillTemplate(t.recordIdNote, { date: today });
  const lines = Math.max(...[checkNote, idNote].map((note) => wrapWords(note, measured(w.f.body), 9, 226).length));
  w.need(18 + lines * 9 * 1.45);
  const top = w.y - 18;
  const ends = [
    [checkNote, LEFT],
    [idNote, 306],
  ].map(([note, x]) => {
    w.y = top;
    w.para(note as string, 9, w.f.body, { x: x as number, width: 226 });
    return w.y;
  });
  w.y = Math.min(...ends);
  w.rule(4, 18);
}

function drawMilestones(w: PdfPageWriter, s: WorkSummary): void {
  if (s.milestones.length === 0) return;
  w.heading(interfaceText.ui.workRecord.pdf.milestones);
  const rows = Math.ceil(s.milestones.length / 2);
  w.need(rows * 15 + 10);
  s.milestones.forEach((milestone, i) => {
    const x = i < rows ? LEFT : 306;
    const y = w.y - (i % rows) * 15;
    w.text(longDate(milestone.at), x, 8.5, w.f.label, SOFT, y);
    w.text(milestone.label, x + 82, 9.5, w.f.body, INK, y);
  });
  w.y -= rows * 15 + 6;
  w.rule(2, 16);
}

function drawCalendar(w: PdfPageWriter, s: WorkSummary): void {
  const t = interfaceText.ui.workRecord.pdf;
  w.need(150);
  w.heading(t.calendar, t.calendarNote);
  if (s.months.length === 0) {
    w.para(t.nothingYet, 10, w.f.italic);
    return;
  }
  const worked = new Map<string, WorkDay>(s.days.map((day) => [dayKey(day.day), day]));
  const from = s.started === null ? "" : dayKey(s.started);
  const to = s.lastWorked === null ? "" : dayKey(s.lastWorked);
  const c = 152 / 7;
  for (let band = 0; band < s.months.length; band += 3) {
    w.need(110);
    s.months.slice(band, band + 3).forEach((month, k) => {
      const x0 = LEFT + k * 174;
      w.text(monthName(month), x0, 9.5, w.f.semi, INK);
      t.weekdays.forEach((letter, j) => w.text(letter, x0 + j * c + c / 2 - 2.5, 7, w.f.label, SOFT, w.y - 14));
      const firstWeekday = new Date(month.year, month.month, 1).getDay();
      const length = new Date(month.year, month.month + 1, 0).getDate();
      for (let d = 1; d <= length; d++) {
        const u = firstWeekday + d - 1;
        const cx = x0 + (u % 7) * c;
        const cy = w.y - 22 - Math.floor(u / 7) * 13 - 13;
        const key = dayKey(new Date(month.year, month.month, d));
        const day = worked.get(key);
        const inRange = key >= from && key <= to;
        const fill = day ? HEAT[day.level] : inRange ? HEAT[0] : PAPER;
        w.rect(cx + 1, cy + 1, c - 2, 11, fill as RGB);
        const numberColor = day ? (day.level >= 3 ? PAPER : INK) : inRange ? SOFT : FAINT;
        w.text(String(d), cx + 3, 6, w.f.label, numberColor, cy + 5);
      }
    });
    w.y -= 110;
  }
  w.text(t.less, LEFT, 7.5, w.f.label, SOFT);
  const first = LEFT + w.width(t.less, w.f.label, 7.5) + 6;
  for (let level = 1; level <= 4; level++) w.rect(first + (level - 1) * 12, w.y - 1, 9, 9, HEAT[level] as RGB);
  w.text(t.more, first + 52, 7.5, w.f.label, SOFT);
  w.y -= 14;
}

const LOG_COLUMNS = [0, 64, 142, 180, 212, 246, 304, 336].map((dx) => LEFT + dx);
const WHERE_X = LEFT + 336;
const WHERE_WIDTH = 164;

function drawLog(w: PdfPageWriter, s: WorkSummary, pastes: PasteState): void {
  const t = interfaceText.ui.workRecord.pdf;
  w.need(130);
  w.heading(t.log);
  const columnRow = () => {
    t.logColumns.forEach((name, i) => w.text(name, LOG_COLUMNS[i] as number, 7.5, w.f.labelBold, ACCENT));
    w.y -= 6;
    w.line(LEFT, w.y, RIGHT, w.y);
    w.y -= 13;
  };
  columnRow();
  const amount = (characters: number) => {
    if (characters === 0) return "–";
    const n = words(characters);
    return n === "0" ? "<1" : n;
  };
  for (const day of s.days) {
    const quiet = day.typed === 0 && day.pasted === 0 && day.atOnce === 0 && day.removed === 0;
    const where = day.where.length > 0 ? day.where.join(" · ") : quiet ? t.rearranging : "–";
    const whereFont = quiet && day.where.length === 0 ? w.f.italic : w.f.body;
    const whereLines = wrapWords(drawable(whereFont, where), measured(whereFont), 8.5, WHERE_WIDTH);
    const height = Math.max(15, whereLines.length * 11 + 4);
    if (w.y - height < BOTTOM) {
      w.newPage();
      columnRow();
    }
    const [date, when, sittings, saves, typed, pasted, cut] = LOG_COLUMNS as [number, number, number, number, number, number, number];
    w.text(weekdayDate(day.day), date, 8.5, w.f.body);
    w.text(timeSpan(day.first, day.last), when, 8.5, w.f.body);
    w.text(String(day.sittings), sittings, 8.5, w.f.label);
    w.text(String(day.saves), saves, 8.5, w.f.label);
    w.text(amount(day.typed), typed, 8.5, w.f.label);
    if (day.counted) {
      w.text(day.pasted > 0 ? words(day.pasted) : "–", pasted, 8.5, w.f.label);
    } else {
      const atOnce = day.atOnce > 0 ? fillTemplate(t.atOnce, { n: words(day.atOnce) }) : "–";
      w.text(atOnce, pasted, 7.5, w.f.italic, SOFT);
    }
    w.text(amount(day.removed), cut, 8.5, w.f.label);
    whereLines.forEach((line, k) => w.text(line, WHERE_X, 8.5, whereFont, SOFT, w.y - 11 * k));
    w.y -= height;
  }
  w.y -= 8;
  w.para(t.about, 8.5, w.f.italic);
  if (pastes !== "counted") {
    w.y -= 4;
    const before = pastes === "since" && s.pastesSince !== null;
    w.para(before ? fillTemplate(t.aboutBefore, { date: longDate(s.pastesSince as Instant) }) : t.aboutNotYet, 8.5, w.f.italic);
  }
}
