// Window management on behalf of the page, checked against what the X server and the window
// manager show.
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { waitFor } from "./support/app.mjs";
import { useSession } from "./support/session.mjs";

const main = (args = {}) => ({ label: "main", ...args });

describe("window management", () => {
  let app;
  useSession({ windowManager: true }, (session) => ({ app } = session));

  const ask = (command, args) => app.windowCommand(command, args);
  // The menu bar sits inside the window: the window is taller by its height, the page is not.
  const pageSizeIs = (width, height) =>
    waitFor(async () => {
      const page = await app.driver.executeScript("return [window.innerWidth, window.innerHeight]");
      return page[0] === width && page[1] === height;
    }, { what: `the page at ${width} × ${height}` });

  test("the page opens at 1280 × 800 and cannot be made smaller than 1240 × 780", async () => {
    await pageSizeIs(1280, 800);
    const opened = await app.geometry();
    assert.equal(opened.width, 1280);
    assert.ok(opened.height > 800, "the window holds the menu bar above the page");
    await ask("set_size", { value: { width: 600, height: 400, logical: true } });
    await pageSizeIs(1240, 780);
    await app.screenshot("window-minimum");
  });

  // The page's sizes are the page's own: the window holds the menu bar besides.
  test("set_min_size lowers the minimum, and null clears it", async () => {
    await ask("set_min_size", { value: { width: 500, height: 350, logical: true } });
    await ask("set_size", { value: { width: 400, height: 300, logical: true } });
    await pageSizeIs(500, 350);
    await ask("set_min_size", { value: null });
    await ask("set_size", { value: { width: 420, height: 330, logical: false } });
    await pageSizeIs(420, 330);
    assert.ok((await app.geometry()).height > 330, "the window holds the menu bar above the page");
  });

  test("set_position moves the window, and outer_position and outer_size report the frame", async () => {
    await ask("set_position", { value: { x: 120, y: 90, logical: true } });
    const frame = await waitFor(async () => {
      const position = await ask("outer_position");
      return position.x === 120 && position.y === 90 && position;
    }, { what: "the window at 120, 90" });
    assert.deepEqual(frame, { x: 120, y: 90 });
    const size = await ask("outer_size");
    const inner = await app.geometry();
    assert.ok(size.width >= inner.width && size.height >= inner.height, "the frame holds the window");
  });

  test("center puts the window in the middle of the monitor's work area", async () => {
    await ask("center");
    const { workArea } = await ask("current_monitor");
    await waitFor(async () => {
      const [position, size] = [await ask("outer_position"), await ask("outer_size")];
      const x = workArea.position.x + (workArea.size.width - size.width) / 2;
      const y = workArea.position.y + (workArea.size.height - size.height) / 2;
      return Math.abs(position.x - x) <= 1 && Math.abs(position.y - y) <= 1;
    }, { what: "the window centred" });
  });

  test("set_always_on_top keeps the window above, and takes it back", async () => {
    const id = await app.windowId();
    const above = async () => (await app.x("xprop", "-id", id, "_NET_WM_STATE")).includes("_NET_WM_STATE_ABOVE");
    await ask("set_always_on_top", { value: true });
    await waitFor(above, { what: "the keep-above state" });
    await ask("set_always_on_top", { value: false });
    await waitFor(async () => !(await above()), { what: "the keep-above state to go" });
  });

  test("the current monitor comes with its work area and scale", async () => {
    const monitor = await ask("current_monitor");
    assert.deepEqual(monitor.size, { width: 1600, height: 1000 });
    assert.deepEqual(monitor.position, { x: 0, y: 0 });
    assert.ok(monitor.workArea.size.width <= 1600 && monitor.workArea.size.height <= 1000);
    assert.equal(monitor.scaleFactor, 1);
    assert.deepEqual(await ask("available_monitors"), [monitor]);
    assert.equal(await ask("scale_factor"), 1);
    assert.equal(await ask("is_maximized"), false);
  });

  test("bad values are refused with the argument error", async () => {
    const reply = await app.invoke("plugin:window|set_size", main({ value: { width: "wide" } }));
    assert.match(reply.error, /^invalid args `value` for command `set_size`/);
    const missing = await app.invoke("plugin:window|set_position", main());
    assert.match(missing.error, /missing required key value/);
  });
});

// Enough of the window's top edge, where its title bar is, stays on the work area to grab the
// window by: 64 px of its width and 32 px of its height. Without a window manager, which might take
// the window further in on its own, the window stands where the program puts it.
describe("a place far off every monitor", () => {
  let app;
  useSession({}, (session) => ({ app } = session));
  const ask = (command, args) => app.windowCommand(command, args);

  for (const place of [{ x: -50000, y: -50000 }, { x: 5000, y: 4000 }, { x: -2000, y: 300 }]) {
    test(`set_position far off every monitor (${place.x}, ${place.y}) leaves the window where it can be grabbed`, async () => {
      const { workArea: area } = await ask("current_monitor");
      await ask("set_position", { value: { ...place, logical: false } });
      const grabbable = ({ x, y }, { width }) =>
        y >= area.position.y &&
        y <= area.position.y + area.size.height - 32 &&
        Math.min(x + width, area.position.x + area.size.width) - Math.max(x, area.position.x) >= Math.min(64, width);
      let last;
      await waitFor(async () => {
        last = [await ask("outer_position"), await ask("outer_size")];
        return grabbable(...last);
      }, { what: "the window where it can be grabbed" }).catch((error) => assert.fail(`${error.message}: ${JSON.stringify(last)}`));
    });
  }

  test("the window is named as the page names its screen", async () => {
    const windowName = async () => (await app.x("xdotool", "getwindowname", await app.windowId())).trim();
    const pageTitle = () => app.driver.executeScript("return document.title");
    await waitFor(async () => (await pageTitle()) !== "VESPERLINE", { what: "the page's title for its screen" });
    await waitFor(async () => (await windowName()) === (await pageTitle()), { what: "the window named as the page" }).catch(async (error) =>
      assert.fail(`${error.message}: "${await windowName()}" beside "${await pageTitle()}"`),
    );
    await app.driver.executeScript('document.title = "Cast · VESPERLINE"');
    await waitFor(async () => (await windowName()) === "Cast · VESPERLINE", { what: "the window renamed with the page" });
  });
});
