// Whether keyboard focus can be seen: a control reached with Tab must show a ring around itself,
// uncut, in colours that stand out at 3:1 from what lay there before the control had the focus.
import { execFile } from "node:child_process";
import { mkdir } from "node:fs/promises";
import { join } from "node:path";
import { promisify } from "node:util";
import { SHOTS, waitFor } from "./app.mjs";

const run = promisify(execFile);

// Where a ring is looked for: from 2 px inside the control's box (a ring drawn on its own edge) to
// 5 px outside it (the widest ring, less where the notebook is drawn smaller).
const INSIDE = 2;
const OUTSIDE = 5;
// A pixel is part of a ring when the contrast between its colour with the focus and without it is
// at least this (the contrast the accessibility guidelines ask of a focus indicator).
const STANDS_OUT = 3;
// A side shows the ring when this share of the places along it has such a pixel across the band.
const SHOWN = 0.6;

/** The relative luminance of an sRGB channel's 8-bit level, before its weight. */
const LINEAR = Array.from({ length: 256 }, (_, level) => {
  const c = level / 255;
  return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
});

/** The contrast ratio of two relative luminances, from 1 (alike) to 21 (black on white). */
const contrast = (a, b) => (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05);

/**
 * The window's picture, taken straight from the X server as a PPM image: the image itself (kept to
 * be written out should the check fail), its pixels' relative luminances and how far the page lies
 * right of and below its top left corner.
 */
async function windowPicture(app) {
  const { stdout: image } = await run("import", ["-window", await app.windowId(), "-depth", "8", "ppm:-"], {
    env: app.env,
    encoding: "buffer",
    maxBuffer: 1 << 26,
  });
  // The header: "P6", width, height and the largest level, each followed by one blank.
  const header = /^P6\s+(\d+)\s+(\d+)\s+255\s/.exec(image.subarray(0, 64).toString("latin1"));
  if (!header) throw new Error("import did not give a PPM image of 8-bit levels");
  const [width, height] = [Number(header[1]), Number(header[2])];
  const pixels = image.subarray(header[0].length);
  const luminance = new Float32Array(width * height);
  for (let at = 0; at < luminance.length; at += 1) {
    luminance[at] = 0.2126 * LINEAR[pixels[3 * at]] + 0.7152 * LINEAR[pixels[3 * at + 1]] + 0.0722 * LINEAR[pixels[3 * at + 2]];
  }
  const inner = await app.driver.executeScript("return [innerWidth, innerHeight]");
  return { image, luminance, width, left: width - inner[0], top: height - inner[1] };
}

/** Writes a picture out as build/e2e-shots/ring-NAME.png; its file. */
async function keep(picture, name) {
  await mkdir(SHOTS, { recursive: true });
  const file = join(SHOTS, `ring-${name}.png`);
  const convert = run("convert", ["ppm:-", file]);
  convert.child.stdin.end(picture.image);
  await convert;
  return file;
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
 * The window's picture while nothing has the focus, once `element` (and what holds it) has settled:
 * what sidesWithoutRing compares with, taken once for controls that share a screen.
 */
export async function pictureWithoutFocus(app, element) {
  await app.driver.executeScript("document.activeElement?.blur()");
  await settled(app.driver, element);
  return windowPicture(app);
}

/**
 * Reaches `element` with real Tab presses (Shift+Tab away from it, then Tab back) and compares the
 * band along the edge of the box of `around` (the element itself, or what draws its ring, as a
 * heading does for the button of its text) with the same band in `without` (by default a picture
 * taken first with nothing focused, see pictureWithoutFocus): a place along a side shows the ring
 * when some pixel across the band stands out at 3:1 from what was there. Returns the sides (top,
 * right, bottom, left) along which no ring showed; when there are any, the two pictures are left
 * under build/e2e-shots, named after `name`.
 */
export async function sidesWithoutRing(app, element, name, { without = null, around = element } = {}) {
  const { driver } = app;
  const before = without ?? (await pictureWithoutFocus(app, element));
  await driver.executeScript("arguments[0].focus()", element);
  await app.focusWindow(await app.windowId());
  await app.x("xdotool", "key", "--clearmodifiers", "shift+Tab", "Tab");
  await waitFor(() => driver.executeScript("return document.activeElement === arguments[0]", element), { what: `Tab to reach ${name}` });
  await settled(driver, element);
  const after = await windowPicture(app);
  const box = await driver.executeScript("const r = arguments[0].getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom].map(Math.round);", around);
  const [left, top, right, bottom] = [box[0] + before.left, box[1] + before.top, box[2] + before.left, box[3] + before.top];
  const changed = (x, y) => contrast(before.luminance[y * before.width + x], after.luminance[y * after.width + x]) >= STANDS_OUT;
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
  const missing = Object.entries(shares)
    .filter(([, share]) => share < SHOWN)
    .map(([where, share]) => `${where} (${Math.round(share * 100)} %)`);
  if (missing.length > 0) await Promise.all([keep(before, `${name}-without`), keep(after, `${name}-with`)]);
  return missing;
}
