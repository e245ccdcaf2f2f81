import { describe, expect, test } from "vitest";
import { fitScale, localFrame } from "./fitScale";

describe("fitScale", () => {
  test.each([
    ["the notebook under a 1366 × 768 screen's top bar", { width: 1174, height: 590 }, { width: 1080, height: 700 }, 590 / 700],
    ["a room narrower than tall", { width: 540, height: 2000 }, { width: 1080, height: 700 }, 0.5],
    ["a room with space to spare: never larger", { width: 1920, height: 960 }, { width: 1080, height: 700 }, 1],
    ["a piece not laid out yet", { width: 800, height: 600 }, { width: 0, height: 0 }, 1],
    ["a room not laid out yet", { width: 0, height: 0 }, { width: 1080, height: 700 }, 1],
  ])("%s", (_, room, piece, scale) => {
    expect(fitScale(room, piece)).toBeCloseTo(scale, 10);
  });
});

describe("localFrame", () => {
  /** An element laid out 1080 px wide, drawn at `scale` from (100, 50). */
  function drawn(scale: number): HTMLElement {
    const element = document.createElement("div");
    Object.defineProperty(element, "offsetWidth", { value: 1080 });
    element.getBoundingClientRect = () => new DOMRect(100, 50, 1080 * scale, 700 * scale);
    return element;
  }

  test.each([1, 0.84, 0.5])("turns window positions into the element's own pixels when drawn at %s", (scale) => {
    const frame = localFrame(drawn(scale));
    expect(frame.scale).toBeCloseTo(scale, 10);
    expect(frame.x(100 + 540 * scale)).toBeCloseTo(540, 10);
    expect(frame.y(50 + 350 * scale)).toBeCloseTo(350, 10);
    expect(frame.box(new DOMRect(100 + 40 * scale, 50 + 20 * scale, 300 * scale, 60 * scale))).toEqual({
      left: expect.closeTo(40, 10),
      top: expect.closeTo(20, 10),
      width: expect.closeTo(300, 10),
      height: expect.closeTo(60, 10),
    });
  });

  test("an element not laid out counts as drawn at its own size", () => {
    expect(localFrame(document.createElement("div")).scale).toBe(1);
  });
});
