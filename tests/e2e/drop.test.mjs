// Files dragged from the desktop onto the window reach the page's drop handling with their files.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFile, spawn } from "node:child_process";
import { mkdir, writeFile } from "node:fs/promises";
import { join } from "node:path";
import { promisify } from "node:util";
import { REPO, startApp, waitFor } from "./support/app.mjs";

const run = promisify(execFile);

// The drag source: a small GTK program built from support/drag_source.c.
async function buildDragSource() {
  const output = join(REPO, "build/e2e/drag_source");
  await mkdir(join(REPO, "build/e2e"), { recursive: true });
  const { stdout } = await run("pkg-config", ["--cflags", "--libs", "gtk+-3.0"]);
  await run("cc", ["-O1", "-o", output, join(REPO, "tests/e2e/support/drag_source.c"), ...stdout.trim().split(/\s+/)]);
  return output;
}

describe("dropping files on the window", () => {
  let app;
  let source;
  let dragSource;
  before(async () => {
    dragSource = await buildDragSource();
    app = await startApp();
    await app.waitForPage();
  });
  after(async () => {
    source?.kill();
    await app?.quit();
  });

  const drag = async (items) => {
    source = spawn(dragSource, items, { env: app.env, stdio: "ignore" });
    const id = await waitFor(
      async () => (await app.x("xdotool", "search", "--onlyvisible", "--name", "^drag source$")).trim().split("\n")[0],
      { what: "the drag source" },
    );
    await app.x("xdotool", "windowmove", "--sync", id, "1400", "100");
    await app.x("xdotool", "mousemove", "--sync", "1440", "130", "mousedown", "1");
    // In steps, as a hand moves, so that GTK starts a drag and the page sees it pass.
    for (const [x, y] of [[1430, 140], [1400, 160], [1200, 300], [900, 400], [700, 450]]) {
      await app.x("xdotool", "mousemove", "--sync", String(x), String(y));
    }
    // Released only once the page has taken the drag over it, as a hand would wait.
    let step = 0;
    await waitFor(async () => {
      step += 1;
      await app.x("xdotool", "mousemove", "--sync", String(690 - (step % 5)), "455");
      return (await app.driver.executeScript("return window.__dragovers")) > 1;
    }, { what: "the page to see the drag" });
    await app.x("xdotool", "mouseup", "1");
  };

  test("a dropped picture arrives as a file of the page's drop event, and the page stays", async () => {
    await app.driver.executeScript(`
      window.__drops = [];
      window.__dragovers = 0;
      document.addEventListener("dragover", (event) => {
        event.preventDefault();
        window.__dragovers += 1;
      }, true);
      document.addEventListener("drop", (event) => {
        event.preventDefault();
        const files = [...event.dataTransfer.files];
        if (files.length > 0) window.__drops.push(files.map((f) => ({ name: f.name, size: f.size, type: f.type })));
      }, true);`);
    const picture = join(app.home, "picture.png");
    await writeFile(picture, Buffer.from("89504e470d0a1a0a0000000d49484452", "hex"));
    await drag([picture]);
    const drops = await waitFor(async () => {
      const seen = await app.driver.executeScript("return window.__drops");
      return seen.length > 0 && seen;
    }, { what: "the dropped file" });
    assert.deepEqual(drops, [[{ name: "picture.png", size: 16, type: "image/png" }]]);
    assert.equal(await app.driver.executeScript("return location.href"), "vesperline://app/index.html");
    source.kill();
  });
});
