import { describe, expect, test } from "vitest";
import { radioStep, radioTabIndex } from "./radioKeys";

describe("radioStep", () => {
  test.each([
    ["ArrowRight", 0, 3, 1],
    ["ArrowDown", 2, 3, 0],
    ["ArrowLeft", 0, 3, 2],
    ["ArrowUp", 1, 3, 0],
    ["ArrowRight", -1, 3, 0],
    ["ArrowLeft", -1, 3, 2],
    ["Enter", 1, 3, null],
    ["ArrowRight", -1, 0, null],
  ])("%s from %i among %i goes to %s", (key, at, count, to) => {
    expect(radioStep(key, at, count)).toBe(to);
  });
});

test.each([
  [0, -1, 0],
  [1, -1, -1],
  [2, 2, 0],
  [0, 2, -1],
])("radio %i with %i chosen has the tab index %i", (index, chosen, want) => {
  expect(radioTabIndex(index, chosen)).toBe(want);
});
