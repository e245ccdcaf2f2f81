import { expect, test } from "vitest";
import { currentPlace, placesShown, type ScreenId } from "./screens";

test.each<[ScreenId, boolean, boolean]>([
  ["start", true, false],
  ["vowlet", true, false],
  ["focus", true, false],
  ["fresh", false, false],
  ["fresh", true, true],
  ["board", true, true],
  ["notes", true, true],
])("on %s with the vowlet seen: %s, the places show: %s", (screen, seen, shown) => {
  expect(placesShown(screen, seen)).toBe(shown);
});

test.each<[ScreenId, string]>([
  ["fresh", "closed"],
  ["board", "board"],
  ["story", "notebook"],
  ["notes", "notebook"],
])("on %s the current place is %s", (screen, place) => {
  expect(currentPlace(screen)).toBe(place);
});
