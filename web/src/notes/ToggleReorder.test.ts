import { expect, test } from "vitest";
import { dropAt } from "./ToggleReorder";

// Three toggles: 0 is 40 px high at 0, 1 is 100 px high at 40 (an open one), 2 is 40 px at 140.
const boxes = [0, 40, 140].map((top, i) => ({ top, left: 0, width: 300, height: i === 1 ? 100 : 40 }));

test.each([
  ["the upper half of the first, dragging the third", 5, 2, { target: 0, top: 0 }],
  ["the lower half of the first, dragging the third", 30, 2, { target: 1, top: 40 }],
  ["the open toggle below its first 20 px, dragging the first", 70, 0, { target: 2, top: 140 }],
  ["below the middle of the last, dragging the first", 165, 0, { target: 3, top: 180 }],
  ["its own place", 45, 1, null],
  ["just below itself", 145, 1, null],
  ["nothing", 500, 0, undefined],
])("a drop over %s", (_, y, from, expected) => {
  expect(dropAt(boxes, from, y)).toEqual(expected);
});
