// The page stays the program's own: no new windows, no navigation away, outside links handed to
// the system's handler only by the link rule.
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { createServer } from "node:http";
import { writeFile } from "node:fs/promises";
import { join } from "node:path";
import { waitFor } from "./support/app.mjs";
import { useSession } from "./support/session.mjs";

const PAGE = "vesperline://app/index.html";

describe("safety of the page", () => {
  let app;
  useSession({ fakeOpener: true }, (session) => ({ app } = session));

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

  test("about:blank is no way out either: the page and its commands stay", async () => {
    await app.driver.executeScript(`location = "about:blank"`);
    await staysOnPage();
    await click({ href: "about:blank" });
    await staysOnPage();
    assert.deepEqual(await app.invoke("next_wip_number"), { ok: 1 });
  });

  test("the page reaches no network", async () => {
    const requests = [];
    const server = createServer((request, response) => {
      requests.push(request.url);
      response.setHeader("Access-Control-Allow-Origin", "*");
      response.end("reached");
    });
    await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
    const url = `http://127.0.0.1:${server.address().port}`;
    try {
      const outcome = await app.driver.executeAsyncScript(
        `const [url, done] = arguments;
         const beacon = navigator.sendBeacon(url + "/beacon", "x");
         const picture = new Image();
         picture.src = url + "/picture.png";
         fetch(url + "/fetch").then((r) => r.text(), (error) => "refused: " + error.name)
           .then((fetched) => setTimeout(() => done({ fetched, beacon }), 500));`,
        url,
      );
      assert.match(outcome.fetched, /^refused/);
      assert.deepEqual(requests, []);
    } finally {
      server.close();
    }
  });

  test("what the picture import needs is still allowed: WebAssembly, data: and blob: pictures", async () => {
    const outcome = await app.driver.executeAsyncScript(
      `const done = arguments[arguments.length - 1];
       const empty = new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0]);
       const dot = "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==";
       const load = (src) => new Promise((resolve) => {
         const picture = new Image();
         picture.onload = () => resolve(picture.width);
         picture.onerror = () => resolve("refused");
         picture.src = src;
       });
       (async () => {
         const wasm = await WebAssembly.instantiate(empty).then(() => "compiled", (error) => error.message);
         const blob = await (await fetch(dot)).blob();
         const url = URL.createObjectURL(blob);
         done({ wasm, data: await load(dot), blob: await load(url) });
       })().catch((error) => done({ error: error.message }));`,
    );
    assert.deepEqual(outcome, { wasm: "compiled", data: 1, blob: 1 });
  });

  test("huge window sizes from the page are held to the work area and the web process lives on", async () => {
    const window = async (command, value) => {
      const reply = await app.invoke(`plugin:window|${command}`, { label: "main", value });
      assert.ok(!("error" in reply), `${command}: ${reply.error}`);
      return reply.ok;
    };
    const { workArea } = await window("current_monitor");
    await window("set_min_size", { width: 1e9, height: 1e9, logical: true });
    await window("set_size", { width: 32767 * 2, height: 32767 * 2, logical: true });
    await app.driver.sleep(1500);
    const size = await window("outer_size");
    assert.ok(size.width <= workArea.size.width && size.height <= workArea.size.height, JSON.stringify(size));
    assert.equal(await app.driver.executeScript("return 6 * 7"), 42);
    assert.deepEqual(await app.invoke("next_wip_number"), { ok: 1 });
    await window("set_min_size", null);
    await window("set_size", { width: 1280, height: 800, logical: true });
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

  test("links the opener must not be given never reach it, and a PDF is written only to an absolute path", async () => {
    const before = (await app.opened()).length;
    for (const url of [
      "https://x.example\nfile:///etc/passwd",
      "https://x.example/\u2028file:///etc/passwd",
      "https://x.example/a b",
      "mailto:writer@example.org?attach=/etc/passwd",
      "mailto:writer@example.org?subject=Hi&Attachment=%2Fetc%2Fpasswd",
    ]) {
      assert.deepEqual(await app.invoke("plugin:opener|open_url", { url }), { error: `Not allowed to open url ${url}` });
    }
    for (const path of ["-x.pdf", "Record.pdf"]) {
      assert.deepEqual(await app.invoke("save_pdf", { path, base64: "JVBERi0xLjcK" }), {
        error: `${path} isn't an absolute path`,
      });
    }
    assert.equal((await app.opened()).length, before);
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
