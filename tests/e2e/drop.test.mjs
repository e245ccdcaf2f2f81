// Files dragged from the desktop onto the window reach the page's drop handling with their files.
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { writeFile } from "node:fs/promises";
import { join } from "node:path";
import { waitFor } from "./support/app.mjs";
import { buildDragSource, dragFromDesktop } from "./support/desktop.mjs";
import { useSession } from "./support/session.mjs";

describe("dropping files on the window", () => {
  let app;
  let source;
  let dragSource;
  useSession({}, async (session) => {
    ({ app } = session);
    session.atEnd(() => source?.kill());
    dragSource = await buildDragSource();
  });

  const drag = async (items) => {
    source = await dragFromDesktop(app, dragSource, items, { x: 690, y: 455 }, async () =>
      (await app.driver.executeScript("return window.__dragovers")) > 1,
    );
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
