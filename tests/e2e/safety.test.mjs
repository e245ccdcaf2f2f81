// The page stays the program's own: no new windows, no navigation away, outside links handed to
// the system's handler only by the link rule.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { writeFile } from "node:fs/promises";
import { join } from "node:path";
import { startApp, waitFor } from "./support/app.mjs";

const PAGE = "vesperline://app/index.html";

describe("safety of the page", () => {
  let app;
  before(async () => {
    app = await startApp({ fakeOpener: true });
    await app.waitForPage();
  });
  after(() => app?.quit());

  // A refused navigation leaves no trace to wait for; the page is watched for a while instead.
  const staysOnPage = async () => {
    const end = Date.now() + 1500;
    while (Date.now() < end) {
      assert.equal(await app.driver.executeScript("return location.href"), PAGE);
    }
  };

  const click = (attributes, modifiers = {}) =>
    app.driver.executeScript(
      `const link = document.createElement("a");
       Object.assign(link, arguments[0]);
       link.textContent = "link";
       document.body.append(link);
       link.dispatchEvent(new MouseEvent("click", { bubbles: true, cancelable: true, button: 0, ...arguments[1] }));
       link.remove();`,
      attributes,
      modifiers,
    );

  test("window.open creates no window", async () => {
    const opened = await app.driver.executeScript(`return window.open("${PAGE}", "_blank") === null`);
    assert.equal(opened, true);
    assert.equal((await app.driver.getAllWindowHandles()).length, 1);
    const windows = (await app.x("xdotool", "search", "--onlyvisible", "--name", ".")).trim().split("\n");
    assert.equal(windows.length, 1);
  });

  test("navigation away from the program's document is refused", async () => {
    await app.driver.executeScript(`location.href = "http://127.0.0.1:9/elsewhere"`);
    await staysOnPage();
    await app.driver.executeScript(`location.href = "file:///etc/hostname"`);
    await staysOnPage();
  });

  test("a new-window link to the web goes to the system's handler and the page stays", async () => {
    await click({ href: "https://example.org/a", target: "_blank" });
    await click({ href: "mailto:writer@example.org" }, { ctrlKey: true });
    await waitFor(async () => (await app.opened()).length === 2, { what: "the system opener" });
    assert.deepEqual(await app.opened(), ["https://example.org/a", "mailto:writer@example.org"]);
    await staysOnPage();
  });

  test("plain clicks and links outside the four schemes are left to the web view", async () => {
    await click({ href: "https://example.org/plain" });
    await click({ href: "file:///etc/hostname", target: "_blank" });
    await staysOnPage();
    // The opener is reached through the bridge; a call there shows it was not reached before.
    assert.deepEqual(await app.invoke("plugin:opener|open_url", { url: "TEL:+15550100" }), { ok: null });
    assert.deepEqual((await app.opened()).slice(-1), ["TEL:+15550100"]);
    assert.equal((await app.opened()).length, 3);
  });

  test("reveal_item_in_dir opens the folder that holds the file where no file manager answers", async () => {
    const file = join(app.home, "Novel.vesperline");
    await writeFile(file, "");
    const before = (await app.opened()).length;
    assert.deepEqual(await app.invoke("plugin:opener|reveal_item_in_dir", { path: file }), { ok: null });
    assert.deepEqual((await app.opened()).slice(before), [app.home]);
    const missing = await app.invoke("plugin:opener|reveal_item_in_dir", { path: join(app.home, "gone.vesperline") });
    assert.match(missing.error, /\(os error 2\)$/);
    assert.equal((await app.opened()).length, before + 1);
  });

  test("a message without the bridge's token is refused", async () => {
    const reach = await app.driver.executeAsyncScript(`
      const done = arguments[arguments.length - 1];
      const channel = window.webkit.messageHandlers.vesperline;
      Promise.all([
        { token: "guess", cmd: "next_wip_number", args: "{}" },
        { cmd: "next_wip_number", args: "{}" },
        JSON.stringify({ cmd: "next_wip_number", args: {} }),
      ].map((message) => channel.postMessage(message).then((reply) => ({ reply }), (error) => ({ error: error.message }))))
        .then(done);`);
    for (const answer of reach) {
      assert.deepEqual(answer, { error: "the program's commands answer only its own page" });
    }
  });
});
