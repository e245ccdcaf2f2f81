// A close on a busy page: keys typed with real key presses just before Ctrl+Q or Ctrl+W, on a page
// kept busy for seconds (one long task, or its web process stopped and continued), are in the
// file when the program has ended; a page that stays silent for long makes the program ask the
// writer (answered here through the test folder), and Wait goes on waiting until the page can
// save them. The keys come from the X server (xdotool), as a user's do: WebDriver's key actions
// wait for each key to be handled.
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { readFile } from "node:fs/promises";
import { join } from "node:path";
import { waitFor } from "./support/app.mjs";
import { BUSY_PAGES, typeThenStop } from "./support/busy_page.mjs";
import { openStory as openStoryOf, storedBook } from "./support/notebook.mjs";
import { startSession } from "./support/session.mjs";

const WORDS = "the lighthouse keeper wrote";
// How long the program may take to end once the page can save: a loaded machine is slow.
const END_TIMEOUT = 90_000;

/** Opens the story of a new notebook with its first step focused, in the focused window; answers its file. */
async function openStory(app) {
  const file = await openStoryOf(app, "Harbour Light");
  await app.focusWindow(await app.windowId());
  return file;
}

const firstStep = async (file) => (await storedBook(file)).story.sentence;

/** The last question the program put through the test folder (a file dialog's, or the writer's), if any. */
async function question(app) {
  try {
    return JSON.parse(await readFile(join(app.testDir, "dialog-request.json"), "utf8"));
  } catch {
    return null;
  }
}

describe("a close right after typing, on a page busy for seconds", () => {
  for (const keys of ["ctrl+q", "ctrl+w"]) {
    for (const { busy, type } of BUSY_PAGES) {
      test(`${keys}, ${busy}: every key typed before it is in the file when the program has ended`, async () => {
        const { app } = await startSession();
        let resume = () => undefined;
        try {
          const file = await openStory(app);
          resume = await type(app, WORDS);
          await app.x("xdotool", "key", keys);
          await waitFor(async () => !(await app.programRunning()), { timeout: END_TIMEOUT, what: "the program to end" });
          assert.equal(await firstStep(file), WORDS);
        } finally {
          resume();
          await app.quit();
        }
      });
    }
  }
});

describe("a close on a page that has not answered for a long while", () => {
  test("the writer is asked; Wait keeps waiting, and once the page goes on the words are saved and the program ends", async () => {
    const { app } = await startSession();
    let resume = () => undefined;
    try {
      const file = await openStory(app);
      resume = await typeThenStop(app, WORDS);
      await app.x("xdotool", "key", "ctrl+q");
      // No answer in the test folder is the dialog closed: Wait.
      await waitFor(async () => (await question(app))?.kind === "not-responding", {
        timeout: END_TIMEOUT,
        what: "the writer to be asked",
      });
      assert.ok(await app.programRunning(), "the program waits for the page");
      resume();
      await waitFor(async () => !(await app.programRunning()), { timeout: END_TIMEOUT, what: "the program to end" });
      assert.equal(await firstStep(file), WORDS);
    } finally {
      resume();
      await app.quit();
    }
  });
});
