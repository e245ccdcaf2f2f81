// The window's close request: the page that listens decides, and closes with destroy; without a
// listener the window closes at once, so it can always be closed.
import { afterEach, describe, test } from "node:test";
import assert from "node:assert/strict";
import { startApp, waitFor } from "./support/app.mjs";

describe("closing the window", () => {
  let app;
  afterEach(() => app?.quit());

  test("the close request reaches a listening page, which closes the window with destroy", async () => {
    app = await startApp();
    await app.waitForPage();
    await app.collect("close-requested");
    await app.key("ctrl+w");
    await waitFor(async () => (await app.collected("close-requested")).length === 1, { what: "the close request" });
    assert.deepEqual(await app.collected("close-requested"), [null]);
    assert.equal(await app.programRunning(), true, "the page keeps the window until it destroys it");
    assert.ok(await app.windowId());

    // The page goes with the window, so the call is only started here.
    await app.driver.executeScript(`window.__VESPERLINE__.invoke("plugin:window|destroy", { label: "main" })`);
    await waitFor(async () => !(await app.programRunning()), { what: "the program to end" });
  });

  test("Quit closes at once when the page does not listen", async () => {
    app = await startApp();
    await app.waitForPage();
    await app.collect("menu");
    await app.invoke("plugin:event|unlisten", { event: "close-requested" });
    await app.key("ctrl+q");
    await waitFor(async () => !(await app.programRunning()), { what: "the program to end" });
    assert.deepEqual(await app.collected("menu").catch(() => []), []);
  });
});
