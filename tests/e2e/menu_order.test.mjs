// Menu choices and the page: a menu key pressed with real keys at the first moment the page's
// bridge is there (before the page has said it handles menu events) still reaches the page, which
// opens its dialog every time.
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { readFile } from "node:fs/promises";
import { join } from "node:path";
import { startApp, waitFor } from "./support/app.mjs";

describe("menu choices made before the page listens", () => {
  test("Ctrl+O pressed as soon as the bridge is present opens the notebook dialog, every time", async () => {
    for (let run = 0; run < 4; run += 1) {
      const app = await startApp({ windowManager: true });
      try {
        await app.x("xdotool", "windowfocus", "--sync", await app.windowId());
        await waitFor(() => app.driver.executeScript("return document.readyState === 'complete' && !!window.__VESPERLINE__"), {
          interval: 5,
          timeout: 60_000,
          what: "the bridge",
        });
        await app.x("xdotool", "key", "--clearmodifiers", "ctrl+o");
        const request = await waitFor(
          async () => JSON.parse(await readFile(join(app.testDir, "dialog-request.json"), "utf8")),
          { what: `the open dialog (start ${run + 1})` },
        );
        assert.equal(request.kind, "open");
        const events = (await app.events()).filter((e) => e.event === "menu");
        assert.deepEqual(events.at(-1), { event: "menu", payload: "open-notebook", delivered: 1 });
      } finally {
        await app.quit();
      }
    }
  });
});
