// What the program shows through the desktop's accessibility interface, for a program started on
// an accessibility bus of its own (startApp's `accessibilityBus`, or startAccessibilityBus): the
// menu bar as a screen reader reads it, the page's title, focus and alerts, and the menu bar walked
// by its names with real key presses. Read by desktop_accessibility.py with the system's Python
// and pyatspi.
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { promisify } from "node:util";
import { waitFor } from "./app.mjs";

const run = promisify(execFile);
const READER = join(dirname(fileURLToPath(import.meta.url)), "desktop_accessibility.py");
// The system's Python, which has pyatspi (a Python of the user's own on PATH may not).
const PYTHON = "/usr/bin/python3";
// A reader returns at once on any machine; this bound only ends one that hangs.
const READER_LIMIT = 120_000;

/** Reads `what` ("menu" or "page", see desktop_accessibility.py) on the bus of `env`. */
export async function readAccessible(env, what) {
  return JSON.parse((await run(PYTHON, [READER, what], { env, timeout: READER_LIMIT })).stdout);
}

/** The menu bar: [{name, selected, items: [{name, selected, enabled}]}], left to right. */
export const menuBar = (env) => readAccessible(env, "menu");

/** The page: {title, focused: {role, name} or null, alerts: [text]} (null before it has loaded). */
export const pageAccessible = (env) => readAccessible(env, "page");

/**
 * Walks with the arrow key `key` through the menu bar or a menu (`where`) from what is selected
 * now until the selection is `wanted`, reading after each key what the program has selected.
 * `names(bar)` are the names along the way, `selected(bar)` the one selected. Fails naming what
 * there is when `wanted` is not among them, or what the walk went through when it comes round
 * again without reaching it (as it does past an item that is disabled).
 */
async function walkTo(env, press, key, { names, selected }, wanted, where) {
  const there = names(await menuBar(env));
  assert.ok(there.includes(wanted), `${where} has no "${wanted}"; it has ${there.map((name) => `"${name}"`).join(", ")}`);
  const passed = [];
  let now = await waitFor(async () => selected(await menuBar(env)), { what: `a selection in ${where}` });
  while (now !== wanted) {
    if (passed.includes(now)) assert.fail(`${key} does not reach "${wanted}" in ${where}; it went through ${passed.map((name) => `"${name}"`).join(", ")}`);
    passed.push(now);
    await press(key);
    const before = now;
    now = await waitFor(
      async () => {
        const next = selected(await menuBar(env));
        return next !== before && next;
      },
      { what: `${key} to move on from "${before}" in ${where}` },
    );
  }
}

/**
 * Chooses the item `item` of the menu `menu` on the menu bar as a keyboard user does: F10 opens
 * the menu bar, Right goes along it to the menu, Down down the menu to the item, and Return
 * chooses it; each found by its name. `press(keys)` presses keys on the window with the X server.
 */
export async function chooseFromMenuBar(env, press, menu, item) {
  await press("F10");
  const bar = { names: (menus) => menus.map((m) => m.name), selected: (menus) => menus.find((m) => m.selected)?.name };
  await walkTo(env, press, "Right", bar, menu, "the menu bar");
  const items = (menus) => menus.find((m) => m.name === menu)?.items ?? [];
  const disabled = items(await menuBar(env)).find((i) => i.name === item && !i.enabled);
  assert.ok(!disabled, `"${item}" of the menu "${menu}" is disabled`);
  const inMenu = { names: (menus) => items(menus).map((i) => i.name), selected: (menus) => items(menus).find((i) => i.selected)?.name };
  // An opened menu has nothing selected yet: the first Down selects its first item.
  await press("Down");
  await walkTo(env, press, "Down", inMenu, item, `the menu "${menu}"`);
  await press("Return");
}
