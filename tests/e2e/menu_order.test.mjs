// Menu choices and the page: a menu key pressed with real keys at the first moment the page's
// bridge is there (before the page has said it handles menu events) still reaches the page, which
// opens its dialog every time; and a menu key pressed at once after a sentence typed with real
// keys into a slowed page acts only once every key of the sentence has reached its notebook
// (WebDriver's key actions wait for each key, so the keys come from the X server, as a user's do).
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { readFile, writeFile } from "node:fs/promises";
import { join } from "node:path";
import { By } from "selenium-webdriver";
import { startApp, waitFor } from "./support/app.mjs";
import { slowKeys } from "./support/desktop.mjs";
import { notebookPage, openStory, storedBook } from "./support/notebook.mjs";
import { startSession } from "./support/session.mjs";

// A busy page, as a large note makes it: each key costs it this long.
const BUSY_MS_PER_KEY = 30;
const SENTENCE = "A girl finds a map under the floor of the old mill!";

describe("menu choices made before the page listens", () => {
  test("Ctrl+O pressed as soon as the bridge is present opens the notebook dialog, every time", async () => {
    for (let run = 0; run < 4; run += 1) {
      const app = await startApp({ windowManager: true });
      try {
        await app.focusWindow(await app.windowId());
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
        // Delivered once, to the page's handler.
        await waitFor(async () => (await app.events()).some((e) => e.event === "menu" && e.delivered === 1), {
          what: "the menu event's delivery in the log",
        });
        const menu = (await app.events()).filter((e) => e.event === "menu" && e.delivered > 0);
        assert.deepEqual(menu, [{ event: "menu", payload: "open-notebook", delivered: 1 }]);
      } finally {
        await app.quit();
      }
    }
  });
});

describe("a menu key pressed while typed keys are on their way", () => {
  /** Types SENTENCE with real keys 12 ms apart into the slowed page and presses `keys` at once. */
  async function typeThenPress(app, keys) {
    await app.focusWindow(await app.windowId());
    await slowKeys(app, BUSY_MS_PER_KEY);
    await app.x("xdotool", "type", "--delay", "12", SENTENCE);
    await app.x("xdotool", "key", keys);
  }

  const firstStep = async (file) => (await storedBook(file)).story.sentence;

  // Close Window, Quit, and the window manager's close (its key: the close button's way).
  for (const [keys, windowManager] of [["ctrl+w", false], ["ctrl+q", false], ["alt+F4", true]]) {
    test(`${keys}: every key typed before it is in the file when the window has gone`, async () => {
      const { app } = await startSession({ windowManager });
      try {
        const file = await openStory(app, "Salt Orchard");
        await typeThenPress(app, keys);
        await waitFor(async () => !(await app.programRunning()), { what: "the program to end" });
        assert.equal(await firstStep(file), SENTENCE);
      } finally {
        await app.quit();
      }
    });
  }

  test("ctrl+o answered with another notebook: the first has every key, the other is byte for byte as it was", async () => {
    const { app } = await startSession();
    try {
      const page = notebookPage(app);
      const other = await openStory(app, "Tin Harbour");
      await app.driver.findElement(By.css("#story-step")).sendKeys("The harbour keeps its secrets.");
      await app.key("ctrl+n");
      await page.waitForStart();
      const before = await readFile(other);
      const first = await openStory(app, "Salt Orchard");
      await app.answerDialog(other);
      await typeThenPress(app, "ctrl+o");
      await page.waitForCover("Tin Harbour");
      assert.equal(await firstStep(first), SENTENCE);
      assert.equal(await firstStep(other), "The harbour keeps its secrets.");
      assert.ok((await readFile(other)).equals(before), "the other notebook's file is unchanged");
    } finally {
      await app.quit();
    }
  });

  test("ctrl+w on a page that stopped answering while keys were on their way asks the writer, and Close Without Saving closes", async () => {
    const { app } = await startSession();
    try {
      await (await notebookPage(app).find(".start-title")).click();
      await app.focusWindow(await app.windowId());
      await writeFile(join(app.testDir, "dialog-answer.json"), JSON.stringify({ choose: "close" }));
      // The page stops answering at a key (F8) pressed with the X server, after WebDriver's last
      // call: it asks the host for a number (the host writes the command into its log as it runs
      // it) and loops for ever. The keys come once the host has the number asked.
      const asked = async () => (await app.events()).filter((e) => e.command === "next_wip_number").length;
      const before = await asked();
      await app.driver.executeScript(
        `addEventListener("keydown", (event) => {
           if (event.key !== "F8") return;
           window.__VESPERLINE__.invoke("next_wip_number");
           for (;;);
         }, true);`,
      );
      await app.x("xdotool", "key", "F8");
      await waitFor(async () => (await asked()) > before, { what: "the page to stop answering" });
      await app.x("xdotool", "type", "--delay", "12", "Lost");
      await app.x("xdotool", "key", "ctrl+w");
      await waitFor(async () => !(await app.programRunning()), { timeout: 90_000, what: "the program to end" });
      const question = JSON.parse(await readFile(join(app.testDir, "dialog-request.json"), "utf8"));
      assert.equal(question.kind, "not-responding");
    } finally {
      await app.quit();
    }
  });
});
