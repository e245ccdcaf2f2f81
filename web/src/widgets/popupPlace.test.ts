import { afterEach, describe, expect, test } from "vitest";
import { popupPlace, popupRoom, type PopupSide } from "./popupPlace";

// A window of 1366 × 680 with a 62 px top bar; the pop-up is 200 × 100.
const room = { left: 0, top: 62, right: 1366, bottom: 680 };
const size = { width: 200, height: 100 };
const anchorAt = (top: number, left = 600) => ({ left, top, right: left + 32, bottom: top + 32 });
const above: PopupSide = { side: "above", align: "right", gap: 6 };
const below: PopupSide = { side: "below", align: "left", gap: 6 };

describe("popupPlace", () => {
  test.each([
    ["above, with room above", anchorAt(300), above, { left: 432, top: 194 }],
    ["above, flipped below when it would reach into the top bar", anchorAt(120), above, { left: 432, top: 158 }],
    ["below, with room below", anchorAt(300, 100), below, { left: 100, top: 338 }],
    ["below, flipped above when it would be cut at the bottom", anchorAt(600, 100), below, { left: 100, top: 494 }],
    ["below, kept inside the right edge", anchorAt(300, 1300), below, { left: 1166, top: 338 }],
    ["above, kept inside the left edge", anchorAt(300, 20), above, { left: 0, top: 194 }],
  ])("%s", (_name, anchor, side, expected) => {
    expect(popupPlace(anchor, size, room, side)).toEqual(expected);
  });

  test.each([
    ["above", above],
    ["below", below],
  ])("a pop-up fitting on neither side (%s) shows from the room's top, whole where it can", (_name, side) => {
    const tall = { width: 200, height: 400 };
    const place = popupPlace(anchorAt(300), tall, room, side);
    expect(place.top).toBeGreaterThanOrEqual(room.top);
    expect(place.top + tall.height).toBeLessThanOrEqual(room.bottom);
  });
});

describe("popupRoom", () => {
  afterEach(() => document.body.replaceChildren());

  test("is the window below the top bar, or the whole window without one", () => {
    expect(popupRoom()).toEqual({ left: 0, top: 0, right: window.innerWidth, bottom: window.innerHeight });
    const bar = document.createElement("header");
    bar.className = "topbar";
    bar.getBoundingClientRect = () => ({ bottom: 62 }) as DOMRect;
    document.body.append(bar);
    expect(popupRoom().top).toBe(62);
  });
});
