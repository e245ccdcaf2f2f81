// The window's close request: the page that listens gets it and closes the window itself with
// destroy once its work is saved; without a listener the window closes at once, so it can always
// be closed.
import { afterEach, describe, test } from "node:test";
import assert from "node:assert/strict";
import { waitFor } from "./support/app.mjs";
import { startSession } from "./support/session.mjs";

describe("closing the window", () => {
  let app;
  afterEach(() => app?.quit());

  test("Close Window asks the listening page, and the page closes the window", async () => {
    ({ app } = await startSession());
    await app.collect("close-requested");
    await app.key("ctrl+w");
    await waitFor(async () => !(await app.programRunning()), { what: "the program to end" });
    const events = await app.events();
    assert.deepEqual(events.filter((e) => e["close-request"]), [{ "close-request": "to the page" }]);
    // Once the page has closed the window, the count of its handlers may not come back.
    for (const sent of events.filter((e) => e.event === "close-requested")) {
      assert.equal(sent.payload, null);
      assert.ok(sent.delivered >= 1, "the page's handlers got the request");
    }
  });

  test("Quit closes at once when the page does not listen", async () => {
    ({ app } = await startSession());
    await waitFor(async () => (await app.events()).some((e) => e.listen === "close-requested"), {
      what: "the page to listen to the close request",
    });
    await app.invoke("plugin:event|unlisten", { event: "close-requested" });
    await app.key("ctrl+q");
    await waitFor(async () => !(await app.programRunning()), { what: "the program to end" });
    const events = await app.events();
    assert.deepEqual(events.filter((e) => e["close-request"]), [{ "close-request": "closed" }]);
    assert.deepEqual(events.filter((e) => e.event === "close-requested"), []);
  });
});
