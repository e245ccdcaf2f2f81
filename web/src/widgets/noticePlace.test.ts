import { expect, test } from "vitest";
import { noticeSpan } from "./noticePlace";

// Window 1366 wide: the page's back button at 276–358 and its forward button at 904–1087, as the
// open notebook draws them on a laptop; the focus window 380 wide with its picker's options.
test.each([
  ["a short notice between the buttons stays centred", 1366, 380, [{ left: 276, right: 358 }, { left: 904, right: 1087 }], { left: 493, maxWidth: 640 }],
  ["nothing in its band: centred at its full width", 1366, 640, [], { left: 363, maxWidth: 640 }],
  ["a long one keeps clear of the forward button, as near the centre as it can", 1366, 640, [{ left: 276, right: 358 }, { left: 904, right: 1087 }], { left: 370, maxWidth: 522 }],
  ["a narrow window: never wider than the window less its margins", 380, 600, [], { left: 12, maxWidth: 356 }],
  ["options across the whole width: no room in the band", 380, 300, [{ left: 16, right: 120 }, { left: 126, right: 240 }, { left: 246, right: 364 }], null],
] as const)("%s", (_, windowWidth, width, blocked, expected) => {
  expect(noticeSpan(windowWidth, width, blocked)).toEqual(expected);
});
