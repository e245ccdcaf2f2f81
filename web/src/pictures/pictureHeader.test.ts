import { describe, expect, test } from "vitest";
import { avifHeader, bmpHeader, gifHeader, hugePng, jpegHeader, pngHeader, webpHeader } from "../../test/support/pictureHeaders";
import { PICTURE_PIXEL_BUDGET, pictureSizeOf, withinPixelBudget } from "./pictureHeader";

const HUGE_PNG = hugePng();

describe("pictureSizeOf", () => {
  test.each<[string, Uint8Array, number, number]>([
    ["PNG", pngHeader(4000, 3000), 4000, 3000],
    ["JPEG after an APP0 segment", jpegHeader(3000, 4000), 3000, 4000],
    ["lossy WebP", webpHeader("VP8 ", 1600, 900), 1600, 900],
    ["lossless WebP", webpHeader("VP8L", 16000, 9), 16000, 9],
    ["extended WebP", webpHeader("VP8X", 16000, 16000), 16000, 16000],
    ["GIF", gifHeader(640, 480), 640, 480],
    ["BMP", bmpHeader(800, 600), 800, 600],
    ["top-down BMP", bmpHeader(800, 600, true), 800, 600],
    ["AVIF (its largest extent, not the thumbnail's)", avifHeader(8000, 6000), 8000, 6000],
    ["the huge PNG fixture", HUGE_PNG, 16000, 16000],
  ])("reads the size of a %s", (_, bytes, width, height) => {
    expect(pictureSizeOf(bytes)).toEqual({ width, height });
  });

  test.each<[string, Uint8Array]>([
    ["text", new TextEncoder().encode("a letter, not a picture")],
    ["nothing", new Uint8Array()],
    ["a PNG cut inside its header", pngHeader(10, 10).subarray(0, 20)],
    ["a JPEG without a frame header", jpegHeader(10, 10).subarray(0, 22)],
    ["a PNG of zero width", pngHeader(0, 10)],
    ["an SVG", new TextEncoder().encode('<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"/>')],
  ])("gives nothing for %s", (_, bytes) => {
    expect(pictureSizeOf(bytes)).toBeNull();
  });
});

describe("withinPixelBudget", () => {
  test("the budget is 50 megapixels: at it is within, one row more is not", () => {
    expect(PICTURE_PIXEL_BUDGET).toBe(50_000_000);
    expect(withinPixelBudget(pngHeader(10_000, 5_000))).toBe(true);
    expect(withinPixelBudget(pngHeader(10_000, 5_001))).toBe(false);
  });

  test("refuses the huge PNG and pictures it cannot size", () => {
    expect(withinPixelBudget(HUGE_PNG)).toBe(false);
    expect(withinPixelBudget(new TextEncoder().encode("not a picture"))).toBe(false);
    expect(withinPixelBudget(webpHeader("VP8X", 1600, 1600))).toBe(true);
  });
});
