// Whether keyboard focus can be seen: a control reached with Tab must show a ring around itself,
// uncut, in a colour that stands out from what lies around it.
import { execFile } from "node:child_process";
import { promisify } from "node:util";
import { waitFor } from "./app.mjs";

const run = promisify(execFile);

// Where a ring is looked for: from 2 px inside the control's box (a ring drawn on its own edge) to
// 5 px outside it (the widest ring, less where the notebook is drawn smaller).
const INSIDE = 2;
const OUTSIDE = 5;
// A pixel counts as changed when its grey level moves by more than this.
const CHANGED = 24;
// A side shows the ring when this share of the places along it changed.
const SHOWN = 0.6;

/** The window's picture: its grey pixels and how far the page lies below its top. */
async function windowPicture(app, name) {
  const file = await app.windowShot(`ring-${name}`);
  const [width, height] = (await app.x("identify", "-format", "%w %h", file)).split(" ").map(Number);
  const { stdout } = await run("convert", [file, "-colorspace", "gray", "-depth", "8", "gray:-"], { encoding: "buffer", maxBuffer: 1 << 26 });
  const inner = await app.driver.executeScript("return [innerWidth, innerHeight]");
  return { pixels: stdout, width, left: width - inner[0], top: height - inner[1] };
}

/** Waits until nothing on the element or around it is still moving (transitions, animations). */
const settled = (driver, element) =>
  waitFor(
    () =>
      driver.executeScript(
        `for (let e = arguments[0]; e; e = e.parentElement)
           if (e.getAnimations().some((a) => a.playState === "running")) return false;
         return true;`,
        element,
      ),
    { what: "the focus ring to settle" },
  );

/**
 * Reaches `element` with real Tab presses (Shift+Tab away from it, then Tab back) and compares the
 * band along the edge of its box with the same band while nothing had the focus. Returns the
 * sides (top, right, bottom, left) along which no ring showed; `name` names the pictures left
 * under build/e2e-shots.
 */
export async function sidesWithoutRing(app, element, name) {
  const { driver } = app;
  await driver.executeScript("document.activeElement?.blur()");
  await settled(driver, element);
  const before = await windowPicture(app, `${name}-without`);
  await driver.executeScript("arguments[0].focus()", element);
  await app.focusWindow(await app.windowId());
  await app.x("xdotool", "key", "--clearmodifiers", "shift+Tab", "Tab");
  await waitFor(() => driver.executeScript("return document.activeElement === arguments[0]", element), { what: `Tab to reach ${name}` });
  await settled(driver, element);
  const after = await windowPicture(app, `${name}-with`);
  const box = await driver.executeScript("const r = arguments[0].getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom].map(Math.round);", element);
  const [left, top, right, bottom] = [box[0] + before.left, box[1] + before.top, box[2] + before.left, box[3] + before.top];
  const changed = (x, y) => Math.abs(before.pixels[y * before.width + x] - after.pixels[y * after.width + x]) > CHANGED;
  // Along one side: the share of places where some pixel of the band across the edge changed.
  const side = (from, to, across) => {
    let shown = 0;
    for (let at = from; at < to; at += 1) if (across(at)) shown += 1;
    return shown / Math.max(1, to - from);
  };
  const band = (test) => Array.from({ length: INSIDE + OUTSIDE }, (_, i) => i + 1 - INSIDE).some(test);
  const shares = {
    top: side(left, right, (x) => band((d) => changed(x, top - d))),
    right: side(top, bottom, (y) => band((d) => changed(right - 1 + d, y))),
    bottom: side(left, right, (x) => band((d) => changed(x, bottom - 1 + d))),
    left: side(top, bottom, (y) => band((d) => changed(left - d, y))),
  };
  return Object.entries(shares)
    .filter(([, share]) => share < SHOWN)
    .map(([where, share]) => `${where} (${Math.round(share * 100)} %)`);
}
