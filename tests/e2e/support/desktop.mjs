// The desktop around the program, for end-to-end tests: a drag source that offers files as a file
// manager does, dragged with the pointer onto the window, and the pointer's way into the page
// (page coordinates to screen coordinates, drags inside the page).
import { execFile, spawn } from "node:child_process";
import { mkdir } from "node:fs/promises";
import { join } from "node:path";
import { promisify } from "node:util";
import { REPO, moveWindow, waitFor } from "./app.mjs";

const run = promisify(execFile);

/** Builds the drag source, a small GTK program (support/drag_source.c); returns its path. */
export async function buildDragSource() {
  const output = join(REPO, "build/e2e/drag_source");
  await mkdir(join(REPO, "build/e2e"), { recursive: true });
  const { stdout } = await run("pkg-config", ["--cflags", "--libs", "gtk+-3.0"]);
  await run("cc", ["-O1", "-o", output, join(REPO, "tests/e2e/support/drag_source.c"), ...stdout.trim().split(/\s+/)]);
  return output;
}

/** Moves the pointer in steps from one screen point to another, as a hand does. */
async function glide(app, from, to, steps = 6) {
  for (let i = 1; i <= steps; i += 1) {
    const x = Math.round(from.x + ((to.x - from.x) * i) / steps);
    const y = Math.round(from.y + ((to.y - from.y) * i) / steps);
    await app.pointTo(x, y);
  }
}

/** Jiggles the pointer around `at` until `seen()` holds (the page took the drag), then lets go. */
async function releaseWhenSeen(app, at, seen) {
  let step = 0;
  await waitFor(async () => {
    step += 1;
    await app.pointTo(at.x - (step % 5), at.y);
    return seen();
  }, { what: "the page to see the drag" });
  await app.pointTo(at.x, at.y);
  await app.x("xdotool", "mouseup", "1");
}

/**
 * Drags `items` (paths or URIs) from the drag source onto the screen point `to`; lets go once
 * `seen()` says the page sees the drag. Returns the drag source's process (kill it afterwards).
 */
export async function dragFromDesktop(app, dragSource, items, to, seen) {
  const source = spawn(dragSource, items, { env: app.env, stdio: "ignore" });
  const id = await waitFor(
    async () => (await app.x("xdotool", "search", "--onlyvisible", "--name", "^drag source$")).trim().split("\n")[0],
    { what: "the drag source" },
  );
  await moveWindow(app.x, id, 1400, 100);
  await app.pointTo(1440, 130);
  await app.x("xdotool", "mousedown", "1");
  await glide(app, { x: 1440, y: 130 }, { x: 1400, y: 160 }, 2);
  await glide(app, { x: 1400, y: 160 }, to);
  await releaseWhenSeen(app, to, seen);
  return source;
}

/** The offset from page (client) coordinates to screen coordinates, found with the pointer. */
export async function pageOffset(app) {
  const driver = app.driver;
  await driver.executeScript(`
    window.__pointer = null;
    document.addEventListener("mousemove", (event) => { window.__pointer = [event.clientX, event.clientY]; }, { capture: true });`);
  const box = await app.geometry();
  const at = { x: box.x + Math.round(box.width / 2), y: box.y + Math.round(box.height / 2) };
  let step = 0;
  const client = await waitFor(async () => {
    step += 1;
    await app.pointTo(at.x + (step % 3), at.y);
    const seen = await driver.executeScript("return window.__pointer");
    return seen && { x: seen[0] - (step % 3), y: seen[1] };
  }, { what: "the pointer over the page" });
  return { x: at.x - client.x, y: at.y - client.y };
}

/** The screen point at the centre of the page element, given the page's offset. */
export async function centreOf(app, element, offset) {
  const box = await app.driver.executeScript(
    "const r = arguments[0].getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2];",
    element,
  );
  return { x: Math.round(box[0] + offset.x), y: Math.round(box[1] + offset.y) };
}

/** Drags with the pointer inside the page from one element onto another; lets go once `seen()`. */
export async function dragInPage(app, from, to, seen) {
  await app.pointTo(from.x, from.y);
  await app.x("xdotool", "mousedown", "1");
  await glide(app, from, { x: from.x + 12, y: from.y + 12 }, 3);
  await glide(app, { x: from.x + 12, y: from.y + 12 }, to);
  await releaseWhenSeen(app, to, seen);
}

/**
 * Keeps the page busy `busyMs` with every key it handles (`firstMs` with the next one), as a large
 * notebook does, and counts the keys in window.__keys; before any field sees them, as a field may
 * keep its keys to itself. Typed with real key presses, the keys then fall behind the pointer and
 * the menu.
 */
export const slowKeys = (app, busyMs, firstMs = busyMs) =>
  app.driver.executeScript(
    `window.__busyMs = arguments[0];
     window.__firstBusyMs = arguments[1];
     if (!window.__slowing) {
       window.__slowing = true;
       window.__keys = 0;
       window.addEventListener("keydown", () => {
         window.__keys += 1;
         const end = performance.now() + (window.__firstBusyMs ?? window.__busyMs);
         window.__firstBusyMs = undefined;
         while (performance.now() < end);
       }, true);
     }`,
    busyMs,
    firstMs,
  );

/**
 * Waits until the page has handled every key it was given (counted by slowKeys): none has reached
 * it for `quietMs`.
 */
export async function waitForQuiet(app, quietMs = 1000) {
  let last = { keys: -1, at: Date.now() };
  await waitFor(async () => {
    const keys = await app.driver.executeScript("return window.__keys");
    if (keys !== last.keys) last = { keys, at: Date.now() };
    return Date.now() - last.at >= quietMs;
  }, { interval: 100, what: "the page to handle every key" });
}
