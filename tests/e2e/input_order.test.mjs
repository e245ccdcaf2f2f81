// Keys go to the field that had the focus when they were pressed: with the page slowed down (a
// busy keydown listener), a word typed with real key presses and a click on the next field at once
// leave every character in the first field and none in the second, what is typed after the click
// goes to the second (also when one key keeps the page busy for seconds), and a double click made
// behind the keys is one double click; Ctrl+S pressed at once after a sentence, on a page busy for
// seconds, says "Saved" only once the whole sentence is in the file. WebDriver's key actions wait for each key to be handled, so
// the keys and the clicks come from the X server (xdotool), as a user's do.
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { join } from "node:path";
import { waitFor } from "./support/app.mjs";
import { centreOf, pageOffset, slowKeys as slowKeysOf, waitForQuiet } from "./support/desktop.mjs";
import { BUSY_PAGES } from "./support/busy_page.mjs";
import { openStory, storedBook } from "./support/notebook.mjs";
import { startSession, useSession } from "./support/session.mjs";

// Each key keeps the page busy this long, so the keys typed fall behind the pointer.
const BUSY_MS_PER_KEY = 60;
// A single task this long keeps the page from answering anything while the click waits.
const LONG_TASK_MS = 2500;
// The page has handled all it was given once no key has reached it for this long.
const QUIET_MS = 1000;

describe("keys typed just before a click", () => {
  let app;
  let page;
  let offset;
  useSession({ focus: true }, async (session) => {
    ({ app, pages: page } = session);
    offset = await pageOffset(app);
  });

  const slowKeys = (busyMs, firstMs) => slowKeysOf(app, busyMs, firstMs);

  const press = (label) => page.press(label);

  /** The values of the fields `css` and the element with the focus (its id, else its class). */
  const fields = (...css) =>
    app.driver.executeScript(
      `const focus = document.activeElement;
       return { values: arguments[0].map((css) => document.querySelector(css).value), focus: focus && (focus.id || focus.className) };`,
      css,
    );

  /** Clicks `css` with the pointer and waits until it has the focus. */
  async function clickInto(css) {
    const at = await centreOf(app, await page.find(css), offset);
    await app.pointTo(at.x, at.y);
    await app.x("xdotool", "click", "1");
    await waitFor(() => app.driver.executeScript("return document.activeElement === document.querySelector(arguments[0])", css), {
      what: `${css} to have the focus`,
    });
  }

  /**
   * With the page slowed (the first key by `firstKeyMs`), types `before` with real key presses,
   * clicks the screen point `at` at once (`clicks` times, a double click with 2) and types `after`;
   * returns what `read()` gives once the page has handled every key and click.
   */
  async function typeAroundClick({ before, at, clicks = 1, press, after = "", firstKeyMs = BUSY_MS_PER_KEY }, read) {
    await slowKeys(BUSY_MS_PER_KEY, firstKeyMs);
    // `type` takes the rest of its command line as text: the click is a command of its own, sent
    // as soon as the last key is.
    await app.x("xdotool", "type", "--delay", "15", before);
    if (press) await press();
    else await app.x("xdotool", "mousemove", String(at.x), String(at.y), "click", "--repeat", String(clicks), "--delay", "60", "1");
    if (after) await app.x("xdotool", "type", "--delay", "15", after);
    await waitForQuiet(app, QUIET_MS);
    await slowKeys(0);
    return read();
  }

  /** Types `text` into the field with the focus and clicks the middle of `target` at once; see typeAroundClick. */
  const typeThenClick = async (text, target, read) =>
    typeAroundClick({ before: text, at: await centreOf(app, await page.find(target), offset) }, read);

  test("the start form: the title typed before clicking the author stays in the title, what follows the click goes to the author", async () => {
    await page.waitForStart();
    await clickInto(".start-title");
    const [title, author] = ["The Salt Orchard", "Ann Reyes"];
    const at = await centreOf(app, await page.find(".start-author"), offset);
    const after = await typeAroundClick({ before: title, at, after: author }, () => fields(".start-title", ".start-author"));
    assert.deepEqual(after, { values: [title, author], focus: "start-author" });
  });

  test("a page kept busy by one key for longer than a second still takes the keys typed before the click first", async () => {
    for (const field of [".start-author", ".start-title"]) {
      await clickInto(field);
      await app.x("xdotool", "key", "ctrl+a", "BackSpace");
    }
    const [title, author] = ["The Salt Orchard", "Ann Reyes"];
    const at = await centreOf(app, await page.find(".start-author"), offset);
    const after = await typeAroundClick({ before: title, at, after: author, firstKeyMs: LONG_TASK_MS }, () =>
      fields(".start-title", ".start-author"),
    );
    assert.deepEqual(after, { values: [title, author], focus: "start-author" });
  });

  test("a double click made while keys are on their way selects the word it was made on", async () => {
    await clickInto(".start-title");
    await app.x("xdotool", "key", "End");
    // The screen point of the middle of "Salt" in the title field, measured in the field's font.
    const salt = await app.driver.executeScript(
      `const input = document.querySelector(".start-title");
       const style = getComputedStyle(input);
       const context = document.createElement("canvas").getContext("2d");
       context.font = style.font;
       const box = input.getBoundingClientRect();
       const left = box.left + parseFloat(style.borderLeftWidth) + parseFloat(style.paddingLeft);
       return { x: left + context.measureText("The Sa").width, y: box.top + box.height / 2 };`,
    );
    const at = { x: Math.round(salt.x + offset.x), y: Math.round(salt.y + offset.y) };
    const after = await typeAroundClick({ before: " Lane", at, clicks: 2 }, () =>
      app.driver.executeScript(
        `const input = document.querySelector(".start-title");
         return { value: input.value, selected: input.value.slice(input.selectionStart, input.selectionEnd) };`,
      ),
    );
    assert.deepEqual(after, { value: "The Salt Orchard Lane", selected: "Salt" });
  });

  test("the story: a sentence typed before opening the next step is whole in both steps", async () => {
    for (const field of [".start-title", ".start-author"]) await (await page.find(field)).clear();
    await page.createNotebook("Salt Orchard", "Ann", 0, join(app.home, "Salt Orchard.vesperline"));
    await press("Open the Notebook");
    await press("Skip for now");
    await clickInto("#story-step");
    const sentence = "A girl finds a map.";
    const after = await typeThenClick(sentence, "section[data-step='1'] .story-step-hint", () =>
      app.driver.executeScript(
        `const steps = [...document.querySelectorAll(".story-textarea")];
         return { values: steps.map((t) => t.value), focus: steps.indexOf(document.activeElement) };`,
      ),
    );
    // The step ahead opened with the whole sentence and a space, and has the focus.
    assert.deepEqual(after, { values: [sentence, `${sentence} `, ""], focus: 1 });
  });

  test("the cast: a click acts on the field drawn under the pointer, though the answer typed before it grows under that point", async () => {
    await press("Meet the cast");
    await press("add someone");
    await clickInto("#cast-wantsMost");
    // Drawn on one line when the button goes down; its later keys make it grow over the next field.
    const answer = "To be forgiven by her brother for the fire that took the mill, the orchard and every letter their mother wrote";
    const at = await centreOf(app, await page.find("#cast-internalConflict"), offset);
    const after = await typeAroundClick({ before: answer, at, after: "Pride" }, () =>
      fields("#cast-wantsMost", "#cast-internalConflict"),
    );
    assert.deepEqual(after, { values: [answer, "Pride"], focus: "cast-internalConflict" });
  });

  test("the cast: a button held down until the keys before it are in moves with its press, not over the answer", async () => {
    await clickInto("#cast-wantsMost");
    await app.x("xdotool", "key", "ctrl+a", "BackSpace");
    const answer = "To be forgiven by her brother for the fire that took the mill, the orchard and every letter their mother wrote";
    const at = await centreOf(app, await page.find("#cast-internalConflict"), offset);
    const after = await typeAroundClick(
      {
        before: answer,
        // The hand stirs while the button is down, and lets go only once the page has every key: the
        // answer has grown under the pointer by then.
        at,
        press: async () => {
          await app.x("xdotool", "mousemove", String(at.x), String(at.y), "mousedown", "1", "mousemove", String(at.x + 1), String(at.y));
          await waitForQuiet(app, QUIET_MS);
          await app.x("xdotool", "mousemove", String(at.x), String(at.y), "mouseup", "1");
        },
        after: " and shame",
      },
      () => fields("#cast-wantsMost", "#cast-internalConflict"),
    );
    assert.deepEqual(after, { values: [answer, "Pride and shame"], focus: "cast-internalConflict" });
  });

  test("a place: its role typed before clicking the description stays whole in the role", async () => {
    await press("Build the world");
    await press("add a place");
    await clickInto("#world-role");
    const role = "Where the map leads";
    const after = await typeThenClick(role, "#world-description", () => fields("#world-role", "#world-description"));
    assert.deepEqual(after, { values: [role, ""], focus: "world-description" });
  });
});

describe("keys typed just before Ctrl+S", () => {
  for (const { busy, type } of BUSY_PAGES) {
    test(`on a page busy for seconds (${busy}), "Saved" shows only once every key typed before Ctrl+S is in the file`, async () => {
      const { app } = await startSession();
      let resume = () => undefined;
      try {
        const file = await openStory(app, "Ferry Log");
        await app.focusWindow(await app.windowId());
        const sentence = "the ferry left at dawn";
        resume = await type(app, sentence);
        await app.x("xdotool", "key", "ctrl+s");
        // The file as it is the moment the notice shows.
        const stored = await waitFor(
          async () =>
            (await app.driver.executeScript("return document.querySelector('.notice-text')?.textContent ?? null")) ===
              "Saved" && storedBook(file),
          { timeout: 60_000, interval: 20, what: '"Saved"' },
        );
        assert.equal(stored.story.sentence, sentence);
      } finally {
        resume();
        await app.quit();
      }
    });
  }
});
