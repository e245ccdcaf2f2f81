// The window on a small screen (1366 × 768), checked against what the X server and the window
// manager show: it opens centred, frame and all inside the work area, and its minimum fits there.
import { after, describe, test } from "node:test";
import assert from "node:assert/strict";
import { waitFor } from "./support/app.mjs";
import { startSession } from "./support/session.mjs";

describe("a 1366 × 768 screen", () => {
  let app;
  after(() => app?.quit());

  test("the window opens centred on the work area, frame and all inside it, never below its own minimum", async () => {
    ({ app } = await startSession({ windowManager: true, screen: "1366x768" }));
    const ask = app.windowCommand;
    const { workArea } = await ask("current_monitor");
    const frame = async () => ({ ...(await ask("outer_position")), ...(await ask("outer_size")) });
    const inside = ({ x, y, width, height }) =>
      x >= workArea.position.x &&
      y >= workArea.position.y &&
      x + width <= workArea.position.x + workArea.size.width &&
      y + height <= workArea.position.y + workArea.size.height;
    const centred = ({ x, y, width, height }) =>
      Math.abs(x - (workArea.position.x + (workArea.size.width - width) / 2)) <= 1 &&
      Math.abs(y - (workArea.position.y + (workArea.size.height - height) / 2)) <= 1;
    // The minimum the window gives the window manager, beside the size it has.
    const minimum = async () => {
      const hints = await app.x("xprop", "-id", await app.windowId(), "WM_NORMAL_HINTS");
      const [, width, height] = /minimum size: (\d+) by (\d+)/.exec(hints);
      return { width: Number(width), height: Number(height) };
    };
    const opened = await waitFor(async () => {
      const now = await frame();
      return inside(now) && centred(now) && now;
    }, { what: "the window centred inside the work area" }).catch(async (error) => {
      assert.fail(`${error.message}: ${JSON.stringify(await frame())} on ${JSON.stringify(workArea)}`);
    });
    const size = await app.geometry();
    const least = await minimum();
    assert.ok(least.width <= size.width && least.height <= size.height, `${JSON.stringify(size)} below ${JSON.stringify(least)}`);
    assert.ok(
      least.width + (opened.width - size.width) <= workArea.size.width && least.height + (opened.height - size.height) <= workArea.size.height,
      `the minimum ${JSON.stringify(least)} fits the work area`,
    );
    await app.screenshot("window-1366x768");

    // The page gives the main minimum back (as on leaving focus mode) and asks for a smaller
    // window: the minimum it gets fits the work area, frame and all.
    await ask("set_min_size", { value: { width: 1240, height: 780, logical: true } });
    await ask("set_size", { value: { width: 600, height: 400, logical: true } });
    // The minimum waits for the size to be carried out (or a while): waited for, not slept on.
    await waitFor(async () => {
      const now = await minimum();
      return now.width === least.width && now.height === least.height;
    }, { what: `the minimum ${JSON.stringify(least)} set again` }).catch(async (error) => {
      assert.fail(`${error.message}: ${JSON.stringify(await minimum())}`);
    });
    await waitFor(async () => inside(await frame()), { what: "the window at its minimum inside the work area" }).catch(async (error) => {
      assert.fail(`${error.message}: ${JSON.stringify(await frame())}`);
    });
  });
});
