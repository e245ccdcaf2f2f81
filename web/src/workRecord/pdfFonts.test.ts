// @vitest-environment node
// The fonts of the Record of Work: each WOFF file unpacked into the font it wraps, which the font
// engine reads as it reads the WOFF file (same glyphs, same outlines, same advances).
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import fontkit from "@pdf-lib/fontkit";
import { PDFDocument } from "pdf-lib";
import { afterEach, describe, expect, test, vi } from "vitest";
import { PDF_FONT_URLS, unpackWoff, type PdfFonts } from "./pdfFonts";

const require = createRequire(import.meta.url);

function fontBytes(url: string): Uint8Array {
  const name = /(literata|courier-prime|special-elite)-latin-\d{3}-(normal|italic)\.woff/.exec(url);
  if (!name) throw new Error(`unexpected font address ${url}`);
  return readFileSync(require.resolve(`@fontsource/${name[1]}/files/${name[0]}`));
}

// A fresh ArrayBuffer holding exactly the bytes (a Node Buffer may be a view into a larger one).
const copy = (bytes: Uint8Array) => new Uint8Array(bytes).buffer;

describe("unpackWoff", () => {
  test.each(Object.entries(PDF_FONT_URLS))("the %s font reads the same unpacked", async (_, url) => {
    const woff = fontBytes(url);
    const sfnt = await unpackWoff(copy(woff));
    expect(String.fromCharCode(...sfnt.subarray(0, 4))).not.toBe("wOFF");
    const [packed, plain] = [fontkit.create(woff), fontkit.create(sfnt)];
    expect(plain.numGlyphs).toBe(packed.numGlyphs);
    expect(plain.postscriptName).toBe(packed.postscriptName);
    expect(plain.characterSet).toEqual(packed.characterSet);
    const text = "Record of Work · WORDS TYPED 1,234 – “fine” ffi";
    const [a, b] = [packed.layout(text), plain.layout(text)];
    expect(b.glyphs.map((g) => g.id)).toEqual(a.glyphs.map((g) => g.id));
    expect(b.positions).toEqual(a.positions);
    expect(b.glyphs.map((g) => g.path.toSVG())).toEqual(a.glyphs.map((g) => g.path.toSVG()));
  });

  test("bytes that are not WOFF come back as they are", async () => {
    const bytes = new Uint8Array([0, 1, 0, 0, 9, 9, 9]);
    expect(await unpackWoff(copy(bytes))).toEqual(bytes);
  });

  test.each([
    ["cut short", (woff: Uint8Array) => woff.slice(0, woff.length - 100)],
    ["with a table that does not inflate", (woff: Uint8Array) => {
      const damaged = woff.slice();
      const view = new DataView(damaged.buffer);
      const offset = view.getUint32(44 + 4);
      damaged.fill(0xff, offset, offset + 16);
      return damaged;
    }],
  ])("a WOFF file %s is refused", async (_, damage) => {
    const woff = fontBytes(PDF_FONT_URLS.body);
    await expect(unpackWoff(copy(damage(woff)), "body.woff")).rejects.toThrow("body.woff is not a readable WOFF file");
  });
});

describe("embedFonts", () => {
  afterEach(() => {
    vi.unstubAllGlobals();
    vi.restoreAllMocks();
  });

  /** A one-page document in the six fonts, each drawing `text` and measuring it; its bytes. */
  async function documentOf(embed: (doc: PDFDocument) => Promise<PdfFonts>, text: string) {
    const doc = await PDFDocument.create();
    doc.setCreationDate(new Date(0));
    doc.setModificationDate(new Date(0));
    const page = doc.addPage();
    const fonts = Object.values(await embed(doc));
    fonts.forEach((font, i) => page.drawText(text, { font, size: 10, x: font.widthOfTextAtSize(text, 10), y: 20 * (i + 1) }));
    return doc.save();
  }

  test("the font files are read once per session, and each document holds only its own glyphs", async () => {
    vi.stubGlobal("fetch", async (url: string) => new Response(new Uint8Array(fontBytes(url))));
    const create = vi.spyOn(fontkit, "create");
    vi.resetModules();
    const shared = await import("./pdfFonts");
    await documentOf(shared.embedFonts, "Quixotic zebras, 1,234 words");
    const after = await documentOf(shared.embedFonts, "Mar 5 · 9:05 am");
    expect(create).toHaveBeenCalledTimes(Object.keys(PDF_FONT_URLS).length);

    vi.resetModules();
    const fresh = await import("./pdfFonts");
    const alone = await documentOf(fresh.embedFonts, "Mar 5 · 9:05 am");
    expect(Buffer.from(after).equals(Buffer.from(alone))).toBe(true);
  });

  test("fonts prepared ahead are the ones the next document embeds", async () => {
    const fetched = vi.fn(async (url: string) => new Response(new Uint8Array(fontBytes(url))));
    vi.stubGlobal("fetch", fetched);
    const create = vi.spyOn(fontkit, "create");
    vi.resetModules();
    const fonts = await import("./pdfFonts");
    await fonts.prepareFonts();
    const files = Object.keys(PDF_FONT_URLS).length;
    expect([fetched.mock.calls.length, create.mock.calls.length]).toEqual([files, files]);
    await documentOf(fonts.embedFonts, "Mar 5 · 9:05 am");
    expect([fetched.mock.calls.length, create.mock.calls.length]).toEqual([files, files]);
  });
});
