// Leaving a notebook while typing, with real key presses on a page slowed down: what the field of
// the notebook left showed is what its file holds (keys typed once the leaving began reach no
// field of it). And a control that asks for a dialog asks once, however quickly it is pressed
// twice. The keys, clicks and menu keys come from the X server (xdotool), as a user's do.
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { readFile } from "node:fs/promises";
import { promisify } from "node:util";
import { join } from "node:path";
import { waitFor } from "./support/app.mjs";
import { bookDocument } from "./support/book_document.mjs";
import { centreOf, pageOffset, slowKeys, waitForQuiet } from "./support/desktop.mjs";
import { storedBook } from "./support/notebook.mjs";
import { useSession } from "./support/session.mjs";

// Each key keeps the page busy this long, so the keys typed fall behind the menu key.
const BUSY_MS_PER_KEY = 40;
// Each press of the pointer or a key keeps the page this long, so a second press comes while the
// first is at work.
const BUSY_MS_PER_PRESS = 300;

const run = promisify(execFile);

describe("keys typed while a notebook is left", () => {
  let app;
  let page;
  let file;
  let other;

  useSession({ notebook: { title: "Salt Orchard", author: "Ann", style: 0 }, focus: true }, async (session) => {
    ({ app, pages: page, file } = session);
    other = join(app.home, "Second Book.vesperline");
    const made = await app.invoke("book_create", {
      path: other,
      state: JSON.stringify(bookDocument({ workingTitle: "Second Book" })),
      at: new Date().toISOString(),
      replace: false,
    });
    assert.equal(made.ok, other, made.error);
  });

  /** From the cover of the first notebook: its story's first step, emptied, with the focus. */
  async function toStory() {
    await page.press("Open Notebook");
    await waitFor(async () => {
      const skip = await app.driver.executeScript(
        "return [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === 'Skip for now') || null",
      );
      if (skip) await skip.click();
      return app.driver.executeScript("return document.querySelector('#story-step')");
    }, { what: "the story's first step" });
    await (await page.find("#story-step")).click();
    await app.x("xdotool", "key", "ctrl+a", "BackSpace");
    // Every text the step shows from now on, in order.
    await app.driver.executeScript(`
      window.__shown = [];
      if (!window.__watching) {
        window.__watching = true;
        document.addEventListener("input", (event) => {
          if (event.target.id === "story-step") window.__shown.push(event.target.value);
        }, true);
      }`);
  }

  const rows = [
    ["Your Notebooks", "ctrl+shift+o", () => page.waitForStart()],
    ["New Notebook", "ctrl+n", () => page.waitForStart()],
    [
      "Open, with the dialog answered",
      "ctrl+o",
      // The cover of the other notebook (the keys typed after it may be editing its title).
      () =>
        waitFor(
          () =>
            app.driver.executeScript(
              "return !document.querySelector('#story-step') && !!document.querySelector('.fresh-title, .fresh-title-input')",
            ),
          { what: "the cover of the other notebook" },
        ),
      () => app.answerDialog(other),
    ],
  ];

  for (const [name, keys, arrived, before = async () => undefined] of rows) {
    test(`${name}: every letter the field showed is in the file of the notebook left`, async () => {
      if (!(await app.driver.executeScript("return !!document.querySelector('h1.fresh-title')"))) await page.openThroughMenu(file);
      await page.waitForCover("Salt Orchard");
      await toStory();
      await before();
      await slowKeys(app, BUSY_MS_PER_KEY);
      await app.x("xdotool", "type", "--delay", "15", "The first words ");
      await app.x("xdotool", "key", "--clearmodifiers", keys);
      await app.x("xdotool", "type", "--delay", "15", "and the second words");
      await arrived();
      await waitForQuiet(app);
      await slowKeys(app, 0);
      const shown = await app.driver.executeScript("return window.__shown");
      assert.ok(shown.length > 0 && shown.at(-1).startsWith("The first words"), `the field showed ${JSON.stringify(shown)}`);
      assert.equal((await storedBook(file)).story.sentence, shown.at(-1));
    });
  }
});

describe("a control that asks for a dialog", () => {
  let app;
  let page;
  let offset;

  useSession({ focus: true }, async (session) => {
    ({ app, pages: page } = session);
    await page.waitForStart();
    offset = await pageOffset(app);
    // Every press of the pointer is slow too, and counted with the keys.
    await slowKeys(app, 0);
    await app.driver.executeScript(`
      window.addEventListener("mousedown", () => {
        window.__keys += 1;
        const end = performance.now() + (window.__busyMs > 0 ? window.__busyMs : 0);
        while (performance.now() < end);
      }, true);`);
  });

  /** The notebook files the host was asked to make so far (its log of the commands it ran). */
  const notebooksMade = async () => {
    try {
      const log = await readFile(join(app.testDir, "events.log"), "utf8");
      return log.split("\n").filter((line) => line.includes('"command":"book_create"')).length;
    } catch {
      return 0;
    }
  };

  /**
   * Every save dialog from now on answers `path`, and "Replace" when asked (the answer is kept for
   * each dialog, as a writer who picks the same name again), until the returned function.
   */
  async function everyDialogAnswers(path) {
    const answer = join(app.testDir, "dialog-answer.json");
    await app.answerDialog(path, { replace: true });
    await run("chattr", ["+i", answer]);
    return async () => {
      await run("chattr", ["-i", answer]);
      await run("rm", ["-f", answer]);
    };
  }

  const rows = [
    ["a double click", (at) => app.x("xdotool", "mousemove", String(at.x), String(at.y), "click", "--repeat", "2", "--delay", "60", "1")],
    [
      "a doubled Enter",
      async () => {
        await app.driver.executeScript("document.querySelector('.start-actions button').focus()");
        await app.x("xdotool", "key", "--delay", "30", "Return", "Return");
      },
    ],
  ];

  for (const [name, twice] of rows) {
    test(`Create Notebook… asks for its save dialog once on ${name} while the page lags`, async () => {
      if (!(await app.driver.executeScript("return !!document.querySelector('.start-title')"))) await app.key("ctrl+shift+o");
      await page.waitForStart();
      const title = `Twice ${name.split(" ").at(-1)}`;
      await (await page.find(".start-title")).sendKeys(title);
      const made = await notebooksMade();
      const stop = await everyDialogAnswers(join(app.home, `${title}.vesperline`));
      try {
        const at = await centreOf(app, await page.find(".start-actions button"), offset);
        await slowKeys(app, BUSY_MS_PER_PRESS);
        await twice(at);
        await page.waitForCover(title);
        await waitForQuiet(app);
        await slowKeys(app, 0);
        // Every press has been handled a second ago; a second dialog would have made the file again.
        await waitFor(async () => (await notebooksMade()) > made, { what: "the notebook made" });
        assert.equal(await notebooksMade(), made + 1);
      } finally {
        await stop();
      }
    });
  }
});
