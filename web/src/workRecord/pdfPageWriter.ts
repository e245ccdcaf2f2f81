// A PDF page writer: draws texts, wrapped paragraphs, letter-spaced labels, rules and rectangles
// onto US Letter pages from the top down, starting a new page (with a running header) as the
// content needs, in the embedded fonts of a document. Knows nothing of what the pages say.

import {
  cleanText,
  degrees,
  drawLinesOfText,
  lineSplit,
  rgb,
  type PDFDocument,
  type PDFFont,
  type PDFHexString,
  type PDFName,
  type PDFPage,
  type RGB,
} from "pdf-lib";
import type { PdfFonts } from "./pdfFonts";

/** A colour given as six hexadecimal digits ("#963F26") as a PDF RGB colour. */
export function pdfRgb(hex: string): RGB {
  const digits = hex.replace(/^#/, "");
  if (!/^[0-9a-fA-F]{6}$/.test(digits)) throw new Error(`not a colour: ${hex}`);
  const channel = (i: number) => parseInt(digits.slice(i, i + 2), 16) / 255;
  return rgb(channel(0), channel(2), channel(4));
}

/** The writer's colours: text, secondary text, labels, lines and the paper. */
export const INK = pdfRgb("#1E1E1C");
export const SOFT = pdfRgb("#55534D");
export const ACCENT = pdfRgb("#963F26");
export const RULE = pdfRgb("#D9C7B8");
export const PAPER = pdfRgb("#FFFCF8");

const PAGE_WIDTH = 612;
const PAGE_HEIGHT = 792;
export const LEFT = 56;
export const RIGHT = 556;
const TEXT_WIDTH = 500;
const TOP = 736;
export const BOTTOM = 86;
export const FOOTER_RULE_Y = 70;
export const FOOTER_Y = 56;

export const WHITE_SPACE = /[\t-\r \u00A0\u1680\u2000-\u200A\u2028\u2029\u202F\u205F\u3000\uFEFF]+/;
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

export function drawable(font: PDFFont, text: string): string {
  return textsOf(font).drawable(text);
}

function textWidth(font: PDFFont, text: string, size: number): number {
  return textsOf(font).width(drawable(font, text), size);
}

/** A font whose widths the word wrapper asks once per text. */
export function measured(font: PDFFont): Pick<PDFFont, "widthOfTextAtSize"> {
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
