// The Record of Work's six fonts: the Latin WOFF files of the interface's three type families,
// fetched once per session, unpacked once into the plain font (SFNT) they wrap and read once by the
// font engine, then embedded as subsets into each document. The font engine reads a WOFF table by
// inflating it again at every access (the glyph table once per glyph), so it is given the unpacked
// font instead; the glyphs, and so the subsets embedded, are the same.

import fontkit from "@pdf-lib/fontkit";
import type { PDFDocument, PDFFont } from "pdf-lib";
import bodyFontUrl from "@fontsource/literata/files/literata-latin-400-normal.woff?url";
import italicFontUrl from "@fontsource/literata/files/literata-latin-400-italic.woff?url";
import semiFontUrl from "@fontsource/literata/files/literata-latin-600-normal.woff?url";
import labelFontUrl from "@fontsource/courier-prime/files/courier-prime-latin-400-normal.woff?url";
import labelBoldFontUrl from "@fontsource/courier-prime/files/courier-prime-latin-700-normal.woff?url";
import stampFontUrl from "@fontsource/special-elite/files/special-elite-latin-400-normal.woff?url";

export interface PdfFonts {
  body: PDFFont;
  italic: PDFFont;
  semi: PDFFont;
  label: PDFFont;
  labelBold: PDFFont;
  stamp: PDFFont;
}

type FontKey = keyof PdfFonts;

/** Where each font of the document is served from (the Latin WOFF files of the three families). */
export const PDF_FONT_URLS: Readonly<Record<FontKey, string>> = {
  body: bodyFontUrl,
  italic: italicFontUrl,
  semi: semiFontUrl,
  label: labelFontUrl,
  labelBold: labelBoldFontUrl,
  stamp: stampFontUrl,
};

// The embedded name of each font: a subset tag (six capitals and "+") before its PostScript name,
// as PDF readers and print checks expect of a font that holds only the glyphs used.
const EMBEDDED_NAMES: Readonly<Record<FontKey, string>> = {
  body: "VLBODY+Literata-Regular",
  italic: "VLITAL+Literata-Italic",
  semi: "VLSEMI+Literata-SemiBold",
  label: "VLLABL+CourierPrime-Regular",
  labelBold: "VLLBLD+CourierPrime-Bold",
  stamp: "VLSTMP+SpecialElite-Regular",
};

const WOFF_SIGNATURE = 0x774f4646; // "wOFF"
const WOFF_HEADER = 44;
const WOFF_ENTRY = 20;
const SFNT_HEADER = 12;
const SFNT_ENTRY = 16;

async function inflate(bytes: Uint8Array<ArrayBuffer>): Promise<Uint8Array> {
  const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream("deflate"));
  return new Uint8Array(await new Response(stream).arrayBuffer());
}

/**
 * The font a WOFF 1.0 file wraps, as a plain SFNT file: the same tables, each inflated once, in
 * the directory's order, 4-byte aligned. Bytes that are not WOFF are given back as they are;
 * a WOFF file of another length than its header states, or whose table does not inflate to its
 * stated length, is refused.
 */
export async function unpackWoff(file: ArrayBuffer, name = "the font"): Promise<Uint8Array> {
  const bytes = new Uint8Array(file) as Uint8Array<ArrayBuffer>;
  const view = new DataView(file);
  if (bytes.length < WOFF_HEADER || view.getUint32(0) !== WOFF_SIGNATURE) return bytes;
  const damaged = () => new Error(`${name} is not a readable WOFF file`);
  const count = view.getUint16(12);
  if (view.getUint32(8) !== bytes.length || WOFF_HEADER + count * WOFF_ENTRY > bytes.length) throw damaged();
  const tables = await Promise.all(
    Array.from({ length: count }, async (_, i) => {
      const at = WOFF_HEADER + i * WOFF_ENTRY;
      const [tag, offset, packed, length, checksum] = [0, 4, 8, 12, 16].map((k) => view.getUint32(at + k)) as [
        number,
        number,
        number,
        number,
        number,
      ];
      if (offset + packed > bytes.length || packed > length) throw damaged();
      const stored = bytes.subarray(offset, offset + packed);
      const data = packed < length ? await inflate(stored).catch(() => Promise.reject(damaged())) : stored;
      if (data.length !== length) throw damaged();
      return { tag, checksum, data };
    }),
  );

  const padded = (n: number) => (n + 3) & ~3;
  let size = SFNT_HEADER + count * SFNT_ENTRY;
  for (const table of tables) size += padded(table.data.length);
  const out = new Uint8Array(size);
  const sfnt = new DataView(out.buffer);
  const power = count === 0 ? 0 : 2 ** Math.floor(Math.log2(count));
  sfnt.setUint32(0, view.getUint32(4)); // the flavour: TrueType or CFF outlines
  sfnt.setUint16(4, count);
  sfnt.setUint16(6, power * 16);
  sfnt.setUint16(8, power === 0 ? 0 : Math.log2(power));
  sfnt.setUint16(10, count * 16 - power * 16);
  let offset = SFNT_HEADER + count * SFNT_ENTRY;
  tables.forEach((table, i) => {
    const at = SFNT_HEADER + i * SFNT_ENTRY;
    sfnt.setUint32(at, table.tag);
    sfnt.setUint32(at + 4, table.checksum);
    sfnt.setUint32(at + 8, offset);
    sfnt.setUint32(at + 12, table.data.length);
    out.set(table.data, offset);
    offset += padded(table.data.length);
  });
  return out;
}

async function fetchFont(url: string): Promise<Uint8Array> {
  const response = await fetch(url);
  if (!response.ok) throw new Error(`${url} could not be loaded (${response.status})`);
  return unpackWoff(await response.arrayBuffer(), url);
}

const FONT_KEYS = Object.keys(PDF_FONT_URLS) as FontKey[];

// The font files are fetched and unpacked once, with the first record made; a failure is tried
// again the next time.
let fontFiles: Promise<Uint8Array[]> | null = null;

function loadFontFiles(): Promise<Uint8Array[]> {
  if (!fontFiles) {
    fontFiles = Promise.all(FONT_KEYS.map((key) => fetchFont(PDF_FONT_URLS[key])));
    fontFiles.catch(() => {
      fontFiles = null;
    });
  }
  return fontFiles;
}

// The font engine's font of each file, made once per session and shared by every document: the
// engine reads a font's tables, glyphs and layout rules on first use and keeps them, and each
// document's subset is its own. A text is laid out once too (glyphs, kerning, ligatures take a
// millisecond and more a call, and a record lays out the same dates and labels again and again);
// the runs kept are few thousand short texts, dropped all together past a bound.
type Fontkit = Parameters<PDFDocument["registerFontkit"]>[0];
type Font = ReturnType<Fontkit["create"]>;
type GlyphRun = ReturnType<Font["layout"]>;

const LAYOUTS_KEPT = 20_000;
const engineFonts = new WeakMap<Uint8Array, Font>();

function sessionFont(bytes: Uint8Array, postscriptName?: string): Font {
  if (postscriptName !== undefined) return fontkit.create(bytes, postscriptName);
  let font = engineFonts.get(bytes);
  if (!font) {
    font = fontkit.create(bytes);
    const layout = font.layout.bind(font);
    const runs = new Map<string, GlyphRun>();
    font.layout = (text, features) => {
      if (features !== undefined) return layout(text, features);
      let run = runs.get(text);
      if (run === undefined) {
        if (runs.size >= LAYOUTS_KEPT) runs.clear();
        run = layout(text);
        runs.set(text, run);
      }
      return run;
    };
    engineFonts.set(bytes, font);
  }
  return font;
}

const sessionFontkit: Fontkit = { create: sessionFont };

// The letters, figures and marks of the record's texts: laid out once in each font ahead of the
// first record, so that the font engine has read the tables its layouts use.
const SAMPLE_TEXT = "Record of Work 0123456789 abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ ·,–<?";

/** Fetches the font files and has the font engine read each of them, ahead of the first document. */
export async function prepareFonts(): Promise<void> {
  for (const bytes of await loadFontFiles()) sessionFont(bytes).layout(SAMPLE_TEXT);
}

/** Registers the font engine with the document and embeds the six fonts as subsets. */
export async function embedFonts(doc: PDFDocument): Promise<PdfFonts> {
  doc.registerFontkit(sessionFontkit);
  const files = await loadFontFiles();
  const fonts = await Promise.all(
    files.map((bytes, i) => doc.embedFont(bytes, { subset: true, customName: EMBEDDED_NAMES[FONT_KEYS[i] as FontKey] })),
  );
  return Object.fromEntries(FONT_KEYS.map((key, i) => [key, fonts[i]])) as unknown as PdfFonts;
}
