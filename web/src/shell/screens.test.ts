import { expect, test } from "vitest";
import { currentPlace, placesShown, windowsShortcut, type ScreenId } from "./screens";

const press = (key: string, mods: { ctrl?: boolean; shift?: boolean; alt?: boolean; meta?: boolean } = {}) => ({
  key,
  ctrlKey: mods.ctrl ?? true,
  shiftKey: mods.shift ?? false,
  altKey: mods.alt ?? false,
  metaKey: mods.meta ?? false,
});

test.each([
  ["Ctrl+N", press("n"), "new-notebook"],
  ["Ctrl+O", press("o"), "open-notebook"],
  ["Ctrl+Shift+O", press("O", { shift: true }), "your-notebooks"],
  ["Ctrl+S", press("s"), "save"],
  ["Ctrl+Shift+N", press("N", { shift: true }), null],
  ["Ctrl+Shift+S", press("S", { shift: true }), null],
  ["Ctrl+Alt+O", press("o", { alt: true }), null],
  ["Ctrl+Meta+S", press("s", { meta: true }), null],
  ["O alone", press("o", { ctrl: false }), null],
  ["Ctrl+B", press("b"), null],
])("on Windows %s stands for %s", (_, key, id) => {
  expect(windowsShortcut(key)).toBe(id);
});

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
