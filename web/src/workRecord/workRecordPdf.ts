// The Record of Work as a PDF: lays a work summary out on US Letter pages (masthead, figures,
// the record check, milestones, a calendar of the days worked and, in the full record, a log of
// every day), with the interface's three type families embedded as subsets, through the page
// writer. Loaded on demand by Show Your Work; `toBase64` turns the bytes into the text that
// `save_pdf` takes.

import { PDFDocument, type RGB } from "pdf-lib";
import { fillTemplate, interfaceText } from "../text";
import {
  ACCENT,
  BOTTOM,
  drawable,
  FOOTER_RULE_Y,
  FOOTER_Y,
  INK,
  LEFT,
  measured,
  PAPER,
  pdfRgb,
  PdfPageWriter,
  RIGHT,
  SOFT,
  WHITE_SPACE,
  wrapWords,
} from "./pdfPageWriter";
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
import { embedFonts } from "./pdfFonts";

export { PDF_FONT_URLS, prepareFonts, type PdfFonts } from "./pdfFonts";
export { pdfRgb, PdfPageWriter, wrapWords } from "./pdfPageWriter";

const FAINT = pdfRgb("#A39C93");
const GREEN = pdfRgb("#3F6844");

/** The calendar's shades: a day in the worked range without work, then levels 1 to 4. */
export const HEAT_COLORS = ["#F3ECE3", "#EBCDB8", "#D9A386", "#BB6A4D", "#8A3720"] as const;
const HEAT = HEAT_COLORS.map(pdfRgb);

const BASE64_SLICE = 32_768;

/** Standard base64 (with padding) of the bytes; large inputs are converted slice by slice. */
export function toBase64(bytes: Uint8Array): string {
  const parts: string[] = [];
  for (let i = 0; i < bytes.length; i += BASE64_SLICE) {
    parts.push(String.fromCharCode.apply(null, bytes.subarray(i, i + BASE64_SLICE) as unknown as number[]));
  }
  return btoa(parts.join(""));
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
