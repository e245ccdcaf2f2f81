// @vitest-environment node
// The fonts of the Record of Work: each WOFF file unpacked into the font it wraps, which the font
// engine reads as it reads the WOFF file (same glyphs, same outlines, same advances).
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import fontkit from "@pdf-lib/fontkit";
import { describe, expect, test } from "vitest";
import { PDF_FONT_URLS, unpackWoff } from "./pdfFonts";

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
