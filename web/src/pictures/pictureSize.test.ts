import { describe, expect, test } from "vitest";
import { fittedPictureSize } from "./pictureSize";

describe("fittedPictureSize", () => {
  test.each([
    [4000, 3000, 1600, 1200],
    [3000, 4000, 1200, 1600],
    [1600, 900, 1600, 900],
    [2001, 1000, 1600, 800],
    [640, 480, 640, 480],
    [1601, 1601, 1600, 1600],
    [3200, 3, 1600, 2],
    [100000, 10, 1600, 1],
  ])("%i × %i is stored at %i × %i", (w, h, width, height) => {
    expect(fittedPictureSize(w, h)).toEqual({ width, height });
  });
});
