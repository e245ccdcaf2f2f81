// The notes editor in the real program: typing with real key events (WebDriver actions), the slash
// menu, toggles, list Backspace, moving a block with Alt-Shift-Up and by dragging its grip, undo
// through the window's own Ctrl+Z (which the Edit menu must leave to the page), and the note's HTML
// reaching the notebook file after the autosave. Leaves screenshots under build/e2e-shots.
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { By, Key, Origin } from "selenium-webdriver";
import { waitFor } from "./support/app.mjs";
import { storedBook } from "./support/notebook.mjs";
import { useSession } from "./support/session.mjs";

const CHECKLIST_ITEM = (text) =>
  `<li data-checked="false" data-type="taskItem"><label><input type="checkbox"><span></span></label><div><p>${text}</p></div></li>`;

describe("the notes editor", () => {
  let app;
  let driver;
  let file;
  let pages;

  const find = (css) => pages.find(css);
  /** The editor's HTML as it reports it. */
  const html = () => driver.executeScript("const e = document.querySelector('.note-text').editor; const h = e.getHTML(); return h === '<p></p>' ? '' : h;");
  /** Loads a fixture into the editor as one change (the steps under test are typed). */
  const load = (body) =>
    driver.executeScript("const e = document.querySelector('.note-text').editor; e.commands.setContent(arguments[0], { emitUpdate: true }); e.commands.focus('end');", body);
  const typeKeys = (...keys) => driver.actions({ async: true }).sendKeys(...keys).perform();
  /** Puts the caret into the text `text` at `offset`, with a click and the arrow keys. */
  async function caretInto(text, offset) {
    const element = await waitFor(async () => {
      for (const candidate of await driver.findElements(By.css(".note-text p, .note-text summary"))) {
        if ((await candidate.getAttribute("textContent")) === text) return candidate;
      }
      return null;
    }, { what: `the line ${text}` });
    await element.click();
    await typeKeys(Key.END);
    for (let i = text.length; i > offset; i -= 1) await typeKeys(Key.ARROW_LEFT);
  }
  const waitForHtml = (expected, what) =>
    waitFor(async () => (await html()) === expected, { what }).catch(async (error) => {
      assert.equal(await html(), expected, what);
      throw error;
    });

  useSession({ notebook: { title: "Harbour Notes" } }, async (session) => {
    ({ app, driver, file, pages } = session);
    await pages.openNotes();
    await find(".note-text");
  });

  test("the editor is spell checked, and a typed letter deleted again leaves an empty note in the file", async () => {
    const area = await find(".note-text");
    assert.equal(await area.getAttribute("spellcheck"), "true");
    assert.equal(await area.getAttribute("aria-label"), "Synopsis");
    assert.equal(
      await driver.executeScript("return document.querySelector('.note-text p.is-editor-empty').getAttribute('data-placeholder')"),
      "Keep going: expand on your story here…",
    );
    await app.screenshot("notes-editor-empty");
    await area.click();
    await typeKeys("a");
    await waitForHtml("<p>a</p>", "the typed letter");
    const synopsis = async () => (await storedBook(file)).notes?.find((note) => note.kind === "synopsis");
    await waitFor(async () => (await synopsis())?.body === "<p>a</p>", { what: "the letter saved into the file" });
    await typeKeys(Key.BACK_SPACE);
    await waitForHtml("", "the empty note");
    await waitFor(async () => (await synopsis())?.body === "", { what: "the empty body saved into the file" });
  });

  test("the window's Ctrl+A and Ctrl+Z act in the editor", async () => {
    await load("<p>alpha</p><p>beta</p>");
    // Typing within half a second of a change joins that change's undo step.
    await driver.sleep(600);
    await app.key("ctrl+a");
    await typeKeys("z");
    await waitForHtml("<p>z</p>", "everything replaced by the typed letter");
    await app.key("ctrl+z");
    await waitForHtml("<p>alpha</p><p>beta</p>", "undone by the window's Ctrl+Z");
  });

  test("'/che' offers only Checklist, and Enter takes it", async () => {
    await load("");
    await typeKeys("/che");
    const entries = await waitFor(async () => {
      const shown = await driver.executeScript("return [...document.querySelectorAll('.slash-menu .slash-item')].map((e) => e.textContent)");
      return shown.length === 1 ? shown : null;
    }, { what: "the filtered slash menu" });
    assert.deepEqual(entries, ["Checklist"]);
    await app.screenshot("notes-editor-slash-menu");
    await typeKeys(Key.ENTER, "milk");
    await waitForHtml(`<ul data-type="taskList">${CHECKLIST_ITEM("milk")}</ul><p></p>`, "a checklist item");
    assert.equal((await driver.findElements(By.css(".slash-menu"))).length, 0);
  });

  test("Enter in a closed toggle's title splits it into two toggles", async () => {
    await load("");
    await typeKeys("/tog", Key.ENTER, "AlphaBeta");
    await waitForHtml('<details open=""><summary>AlphaBeta</summary><div data-type="detailsContent"><p></p></div></details><p></p>', "a toggle");
    await (await find(".note-details-chevron")).click();
    await waitForHtml('<details><summary>AlphaBeta</summary><div data-type="detailsContent"><p></p></div></details><p></p>', "the toggle closed");
    await caretInto("AlphaBeta", 5);
    await typeKeys(Key.ENTER);
    await waitForHtml(
      '<details><summary>Alpha</summary><div data-type="detailsContent"><p></p></div></details>' +
        '<details><summary>Beta</summary><div data-type="detailsContent"><p></p></div></details><p></p>',
      "two toggles",
    );
    await app.screenshot("notes-editor-toggles");
  });

  test("Backspace at the start of a second list item joins the items", async () => {
    await load("");
    await typeKeys("- one", Key.ENTER, "two");
    await waitForHtml("<ul><li><p>one</p></li><li><p>two</p></li></ul><p></p>", "a two-item list");
    await typeKeys(Key.HOME, Key.BACK_SPACE);
    await waitForHtml("<ul><li><p>onetwo</p></li></ul><p></p>", "the joined item");
  });

  test("Alt-Shift-Up moves a bulleted item into the numbered list above; one Ctrl+Z undoes it", async () => {
    const start = "<ol><li><p>1</p></li><li><p>2</p></li></ol><ul><li><p>A</p></li><li><p>B</p></li></ul><p></p>";
    await load(start);
    await caretInto("A", 1);
    await driver.actions({ async: true }).keyDown(Key.ALT).keyDown(Key.SHIFT).sendKeys(Key.ARROW_UP).keyUp(Key.SHIFT).keyUp(Key.ALT).perform();
    await waitForHtml("<ol><li><p>1</p></li><li><p>A</p></li><li><p>2</p></li></ol><ul><li><p>B</p></li></ul><p></p>", "the moved item");
    await app.key("ctrl+z");
    await waitForHtml(start, "the move undone in one step");
    // The same keys through the window (not only into the page) reach the editor too.
    await caretInto("A", 1);
    await app.key("alt+shift+Up");
    await waitForHtml("<ol><li><p>1</p></li><li><p>A</p></li><li><p>2</p></li></ol><ul><li><p>B</p></li></ul><p></p>", "the move by the window's keys");
  });

  test("a checklist item dragged by its grip lands between two paragraphs; one undo restores it", async () => {
    const start = `<p>first</p><p>second</p><ul data-type="taskList">${CHECKLIST_ITEM("task")}${CHECKLIST_ITEM("other")}</ul><p></p>`;
    await load(start);
    const rect = (script, ...args) => driver.executeScript(`const r = (${script}).getBoundingClientRect(); return { x: r.left, y: r.top, w: r.width, h: r.height };`, ...args);
    const item = await rect("[...document.querySelectorAll('.note-text li p')].find((e) => e.textContent === 'task').closest('li')");
    const first = await rect("[...document.querySelectorAll('.note-text p')].find((e) => e.textContent === 'first')");
    const at = (x, y) => ({ origin: Origin.VIEWPORT, x: Math.round(x), y: Math.round(y) });
    /** Hovers the item so that its grip shows, presses the grip and moves into the lower part of "first". */
    async function dragItemOntoFirst() {
      await driver.actions({ async: true }).move(at(item.x - 14, item.y + 8)).perform();
      const grip = await find(".block-grip");
      assert.equal(await grip.getAttribute("aria-label"), "Drag to move. Alt-Shift-Up or Down moves it from the keyboard.");
      const g = await rect("document.querySelector('.block-grip')");
      await driver
        .actions({ async: true })
        .move(at(g.x + g.w / 2, g.y + g.h / 2))
        .press()
        .move(at(first.x + 20, first.y + first.h * 0.6))
        .move(at(first.x + 30, first.y + first.h * 0.75))
        .perform();
      await find(".block-drop-line");
    }
    await dragItemOntoFirst();
    assert.equal((await driver.findElements(By.css(".note-text .is-moving"))).length, 1);
    await app.screenshot("notes-editor-dragging");
    await driver.actions({ async: true }).release().perform();
    await waitForHtml(
      `<p>first</p><ul data-type="taskList">${CHECKLIST_ITEM("task")}</ul><p>second</p><ul data-type="taskList">${CHECKLIST_ITEM("other")}</ul><p></p>`,
      "the item between the paragraphs",
    );
    assert.equal((await driver.findElements(By.css(".block-drop-line, .note-text .is-moving"))).length, 0);
    await app.key("ctrl+z");
    await waitForHtml(start, "the drag undone in one step");
    await app.screenshot("notes-editor-after-drag");

    // Escape during a drag ends it without moving anything.
    await dragItemOntoFirst();
    await typeKeys(Key.ESCAPE);
    await driver.actions({ async: true }).release().perform();
    assert.equal((await driver.findElements(By.css(".block-drop-line, .note-text .is-moving"))).length, 0);
    assert.equal(await html(), start);
  });
});
