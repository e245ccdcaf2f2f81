import { describe, expect, test } from "vitest";
import { menuAction, windowsShortcut, type MenuState } from "./menu";

const onPage: MenuState = { screen: "story", bookOpen: true };
const onStart: MenuState = { screen: "start", bookOpen: false };
const noBook: MenuState = { screen: "fresh", bookOpen: false };

describe("menu dispatch", () => {
  test.each<[string, MenuState, ReturnType<typeof menuAction>]>([
    ["new-notebook", onPage, { kind: "back-to-start" }],
    ["your-notebooks", onStart, { kind: "back-to-start" }],
    ["open-notebook", onStart, { kind: "open-file" }],
    ["save", noBook, { kind: "save" }],
    ["send-feedback", onStart, { kind: "feedback" }],
    ["look-oxblood", onPage, { kind: "style", style: "oxblood" }],
    ["look-forest", { screen: "focus", bookOpen: true }, { kind: "style", style: "forest" }],
    ["look-claret", onStart, null],
    ["show-your-work", onPage, { kind: "show-your-work" }],
    ["show-your-work", noBook, { kind: "notice", text: "Open a notebook first, then choose Show Your Work again." }],
    ["show-in-finder", onPage, { kind: "reveal" }],
    ["show-in-finder", noBook, null],
    ["exit", onPage, null],
    ["look", onPage, null],
    ["", onPage, null],
  ])("%s with %o gives %o", (id, state, action) => {
    expect(menuAction(id, state)).toEqual(action);
  });
});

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
