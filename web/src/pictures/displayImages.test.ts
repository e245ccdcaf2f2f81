import { afterEach, beforeEach, describe, expect, test, vi } from "vitest";
import { dataUrl, hugePng, pngHeader, webpHeader } from "../../test/support/pictureHeaders";
import { dataUrlToBlob, displayImagesOf, displayUrl, releaseDisplayUrls } from "./displayImages";

const PNG = dataUrl("image/png", pngHeader(400, 300));
const WEBP = dataUrl("image/webp", webpHeader("VP8X", 1600, 1200));
const HUGE = dataUrl("image/png", hugePng());
/** A data URL written with percent-escapes instead of base64. */
const percentEncoded = (mime: string, bytes: Uint8Array) =>
  `data:${mime},${Array.from(bytes, (b) => `%${b.toString(16).padStart(2, "0")}`).join("")}`;

describe("dataUrlToBlob", () => {
  test("gives the type and the decoded bytes of a base64 data URL", () => {
    const parsed = dataUrlToBlob("data:image/webp;base64,AQID");
    expect(parsed?.mime).toBe("image/webp");
    expect(Array.from(parsed?.bytes ?? [])).toEqual([1, 2, 3]);
    expect(dataUrlToBlob("data:;base64,AA==")?.mime).toBe("");
  });

  test.each([
    ["an ordinary address", "https://example.com/a.png"],
    ["no comma", "data:image/png;base64"],
    ["no base64 marker", "data:image/png,abc"],
    ["broken base64", "data:image/png;base64,@@@"],
  ])("gives nothing for %s", (_, text) => {
    expect(dataUrlToBlob(text)).toBeNull();
  });
});

describe("displayUrl", () => {
  let made: Blob[];
  let revoked: string[];

  beforeEach(() => {
    made = [];
    revoked = [];
    vi.spyOn(URL, "createObjectURL").mockImplementation((blob) => {
      made.push(blob as Blob);
      return `blob:vesperline/${made.length}`;
    });
    vi.spyOn(URL, "revokeObjectURL").mockImplementation((url) => {
      revoked.push(url);
    });
  });

  afterEach(() => {
    releaseDisplayUrls({});
    vi.restoreAllMocks();
  });

  test("is made once per picture id and data URL, and remade when the data URL changes", () => {
    const first = displayUrl("a", PNG);
    expect(displayUrl("a", PNG)).toBe(first);
    expect(made).toHaveLength(1);
    expect(made[0]?.type).toBe("image/png");

    const second = displayUrl("a", WEBP);
    expect(second).not.toBe(first);
    expect(revoked).toEqual([first]);
    expect(made[1]?.type).toBe("image/webp");
  });

  test("releases the URLs of pictures that left the book", () => {
    const shown = displayImagesOf({ a: PNG, b: WEBP });
    expect(Object.keys(shown)).toEqual(["a", "b"]);
    const next = displayImagesOf({ b: WEBP });
    expect(revoked).toEqual([shown.a]);
    expect(next.b).toBe(shown.b);
  });

  test.each([
    ["an SVG data URL", "data:image/svg+xml;base64,PHN2Zy8+"],
    ["an HTML data URL", "data:text/html;base64,PGI+"],
    ["a plain-text SVG", "data:image/svg+xml,<svg onload=alert(1)>"],
    ["an ordinary address", "https://example.com/a.png"],
  ])("never makes a display URL for %s", (_, text) => {
    expect(displayUrl("x", text)).toBeNull();
    expect(made).toHaveLength(0);
    expect(displayImagesOf({ x: text })).toEqual({});
  });

  test("shows a raster data URL that is not base64 as it stands", () => {
    const text = percentEncoded("image/png", pngHeader(40, 30));
    expect(displayUrl("x", text)).toBe(text);
    expect(made).toHaveLength(0);
  });

  test.each([
    ["16,000 × 16,000 PNG", HUGE],
    ["picture one row over 50 megapixels", dataUrl("image/png", pngHeader(10_000, 5_001))],
    ["picture whose size cannot be read", "data:image/png;base64,iVBORw0KGgo="],
    ["huge PNG written with percent-escapes", percentEncoded("image/png", pngHeader(16_000, 16_000))],
  ])("a stored %s is never decoded: it shows as missing, and stays in the book", (_, text) => {
    const images = Object.freeze({ a: PNG, big: text });
    const image = vi.spyOn(window, "Image");
    expect(displayUrl("big", text)).toBeNull();
    const shown = displayImagesOf(images);
    expect(Object.keys(shown)).toEqual(["a"]);
    expect(made).toHaveLength(1);
    expect(image).toHaveBeenCalledTimes(1);
    expect(images.big).toBe(text);
  });
});
