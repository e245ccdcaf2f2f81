import { afterEach, beforeEach, describe, expect, test, vi } from "vitest";
import { dataUrlToBlob, displayImagesOf, displayUrl, releaseDisplayUrls } from "./displayImages";

const PNG = "data:image/png;base64,iVBORw0KGgo=";
const WEBP = "data:image/webp;base64,UklGRg==";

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
    const text = "data:image/png,%89PNG";
    expect(displayUrl("x", text)).toBe(text);
    expect(made).toHaveLength(0);
  });
});
