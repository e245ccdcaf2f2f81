// The page is painted again where a native menu was: after the File menu closes, the part of the
// window it covered shows the page, not a blank rectangle. Leaves the two whole-screen
// screenshots under build/e2e-shots.
import { after, describe, test } from "node:test";
import assert from "node:assert/strict";
import { waitFor } from "./support/app.mjs";
import { startSession } from "./support/session.mjs";

/** The share of pure white pixels in a rectangle of a window screenshot. */
async function whiteShare(app, file, { x, y, width, height }) {
  const text = await app.x(
    "convert", file, "-crop", `${width}x${height}+${x}+${y}`, "+repage",
    "-fill", "black", "+opaque", "white", "-fill", "white", "-opaque", "white",
    "-colorspace", "gray", "-format", "%[fx:mean]", "info:",
  );
  return Number(text.trim());
}

describe("repainting after a menu", () => {
  let app;
  after(() => app?.quit());

  test("the page shows again where the File menu was", async () => {
    ({ app } = await startSession());
    await app.driver.executeScript("return document.fonts.ready.then(() => true)");
    // The whole screen: a menu is a window of its own over the program's window.
    const shot = (name) => app.screenshot(name);
    // Under the File menu's items, below the menu bar at the window's top left corner.
    const corner = await app.geometry();
    const menuArea = { x: corner.x + 110, y: corner.y + 40, width: 120, height: 120 };

    await app.key("alt+f");
    const open = await waitFor(async () => {
      const file = await shot("menu-open");
      return (await whiteShare(app, file, menuArea)) > 0.5 && file;
    }, { what: "the File menu over the page" });
    assert.ok(open);

    await app.x("xdotool", "key", "Escape");
    const closed = await waitFor(async () => {
      const file = await shot("menu-closed");
      return (await whiteShare(app, file, menuArea)) < 0.01 && file;
    }, { what: "the page painted again where the menu was" });
    assert.ok(closed);
  });
});
