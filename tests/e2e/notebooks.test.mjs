// The start screen and the notebook cover in the real program: creating a notebook through the
// save dialog, editing its cover (autosaved into the file), a long author shown whole on the
// cover, opening from the recent list and through File → Open, a broken file, the Notebook menu
// and the page in step, and feedback mail. Leaves whole-window screenshots of the start screen and
// of the cover in every style under build/e2e-shots.
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { writeFile } from "node:fs/promises";
import { existsSync } from "node:fs";
import { join } from "node:path";
import { By } from "selenium-webdriver";
import { waitFor } from "./support/app.mjs";
import { storedBook } from "./support/notebook.mjs";
import { useSession } from "./support/session.mjs";

describe("notebooks from the start screen", () => {
  let app;
  let driver;
  let first;
  let second;
  let find, texts, text, coverTitle, waitForCover, waitForStart, createNotebook, retitle, openThroughMenu;

  useSession({ fakeOpener: true }, (session) => {
    ({ app, driver } = session);
    ({ find, texts, text, coverTitle, waitForCover, waitForStart, createNotebook, retitle, openThroughMenu } = session.pages);
    first = join(app.home, "Night Train.vesperline");
    second = join(app.home, "Second Book.vesperline");
  });

  const pageStyle = () => driver.executeScript("return document.documentElement.getAttribute('data-notebook')");

  const windowShot = (name) => app.windowShot(name);

  /** Chooses an item of the window's Notebook or Help menu from the keyboard, as a user can. */
  async function chooseMenuItem(mnemonic, index) {
    await app.key(`alt+${mnemonic}`);
    for (let i = 0; i < index; i += 1) await app.x("xdotool", "key", "Down");
    await app.x("xdotool", "key", "Return");
  }

  test("a new notebook is made through the save dialog and shows its cover", async () => {
    await waitForStart();
    assert.equal(await text(".start-recent-empty"), "Your Notebooks will show up here once you've made one.");
    await createNotebook("Night Train", "Ann Author", 1, first);
    assert.ok(existsSync(first));
    const stored = await storedBook(first);
    assert.equal(stored.workingTitle, "Night Train");
    assert.equal(stored.author, "Ann Author");
    assert.equal(stored.binderStyle, "oxblood");
    assert.equal(await pageStyle(), "oxblood");
    const menu = await waitFor(async () => {
      const state = await app.menuState();
      return state.find((item) => item.checked && item.enabled) ? state : null;
    }, { what: "the Notebook menu to follow the book" });
    assert.deepEqual(menu.filter((item) => item.checked).map((item) => item.label), ["Oxblood"]);
  });

  test("editing the title on the cover saves it into the file", async () => {
    await retitle("Night Train II");
    await waitFor(async () => (await storedBook(first)).workingTitle === "Night Train II", {
      what: "the autosave of the new title",
    });
  });

  test("the start screen lists the notebooks made, newest first", async () => {
    await app.key("ctrl+shift+o");
    await waitForStart();
    assert.equal(await pageStyle(), null);
    await createNotebook("Second Book", "Bea", 3, second);
    await app.key("ctrl+shift+o");
    await waitForStart();
    const titles = await waitFor(async () => {
      const shown = await texts(".start-recent-title");
      return shown.length === 2 ? shown : null;
    }, { what: "two recent notebooks" });
    assert.deepEqual(titles, ["Second Book", "Night Train II"]);
    assert.match(await text(".start-recent-item .start-recent-meta"), /^by Bea · opened today$/);
    await windowShot("start-screen");
  });

  test("a recent notebook and File → Open open their covers", async () => {
    const items = await driver.findElements(By.css(".start-recent-item"));
    await items[1].click();
    await waitForCover("Night Train II");
    assert.equal(await pageStyle(), "oxblood");

    await openThroughMenu(second);
    await waitForCover("Second Book");
    assert.equal(await pageStyle(), "forest");
  });

  test("a broken file shows the notice and keeps the open notebook", async () => {
    const broken = join(app.home, "Broken.vesperline");
    await writeFile(broken, "this is not a notebook at all");
    await openThroughMenu(broken);
    const notice = await find(".notice[role=alert]");
    assert.match(await notice.getText(), /^Couldn't open that book: /);
    assert.equal(await coverTitle(), "Second Book");
    await (await find(".notice-dismiss")).click();
    await waitFor(async () => (await driver.findElements(By.css(".notice"))).length === 0, { what: "the notice to go" });
  });

  test("the Notebook menu restyles the page and the book, in step with its marks", async () => {
    const styles = [
      ["notebook", "Black"],
      ["oxblood", "Oxblood"],
      ["claret", "Claret"],
      ["forest", "Forest"],
    ];
    for (const [index, [id, label]] of styles.entries()) {
      await chooseMenuItem("n", index);
      await waitFor(async () => ((await pageStyle()) ?? "notebook") === id, { what: `the page in ${label}` });
      await waitFor(async () => {
        const state = await app.menuState();
        return state.every((item) => item.enabled && item.checked === (item.label === label));
      }, { what: `the menu marks on ${label}` });
      await waitFor(async () => (await storedBook(second)).binderStyle === id, { what: `${label} saved` });
      await windowShot(`cover-${id}`);
    }
    // Choosing the ticked style again leaves it ticked: the marks always match the book. Read once
    // the choice has reached the page.
    const choices = async () => (await app.events()).filter((e) => e.event === "menu" && e.delivered > 0).length;
    const before = await choices();
    await chooseMenuItem("n", 3);
    await waitFor(async () => (await choices()) > before, { what: "the choice of Forest again to reach the page" });
    const state = await app.menuState();
    assert.deepEqual(state.filter((item) => item.checked).map((item) => item.label), ["Forest"]);
    assert.equal(await pageStyle(), "forest");
  });

  /**
   * The letters of the cover's author that do not show whole: each letter's box must lie inside
   * the cover and the window and clear of the band drawn over the cover. Also the author's whole
   * text, to see that nothing was left out. Null until the page's fonts have loaded.
   */
  const hiddenAuthorLetters = () =>
    driver.executeScript(`
      if (document.fonts.status !== "loaded") return null;
      const author = document.querySelector(".fresh-author");
      const cover = document.querySelector(".fresh-notebook").getBoundingClientRect();
      const band = document.querySelector(".fresh-notebook .closed-notebook-band").getBoundingClientRect();
      const text = author.firstChild;
      const hidden = [];
      for (let i = 0; i < text.length; i += 1) {
        if (text.data[i] === " ") continue;
        const range = document.createRange();
        range.setStart(text, i);
        range.setEnd(text, i + 1);
        const box = range.getBoundingClientRect();
        const inside = box.width > 0 && box.left >= cover.left && box.right <= cover.right && box.top >= cover.top &&
          box.bottom <= cover.bottom && box.right <= innerWidth && box.bottom <= innerHeight;
        const underBand = box.right > band.left && box.left < band.right && box.bottom > band.top && box.top < band.bottom;
        if (!inside || underBand) hidden.push(i + ":" + text.data[i]);
      }
      return { shown: author.textContent, hidden };`);

  test("a long author shows whole on the cover in every style, and after reopening", async () => {
    const file = join(app.home, "Long Author.vesperline");
    const author = "Jonah Reyes-Whitcombe";
    await app.key("ctrl+shift+o");
    await createNotebook("Long Author", author, 0, file);
    const whole = async (shown, what) =>
      assert.deepEqual(await waitFor(hiddenAuthorLetters, { what }), { shown, hidden: [] }, what);
    for (const [index, style] of ["notebook", "oxblood", "claret", "forest"].entries()) {
      await chooseMenuItem("n", index);
      await waitFor(async () => ((await pageStyle()) ?? "notebook") === style, { what: `the cover in ${style}` });
      await whole(author.toUpperCase(), `the author in ${style}`);
    }
    await windowShot("cover-long-author");
    await app.key("ctrl+shift+o");
    await waitForStart();
    await (await find(".start-recent-item")).click();
    await waitForCover("Long Author");
    await whole(author.toUpperCase(), "the author after reopening");

    // The longest author the form takes wraps, clear of the band, in two styles.
    const longest = "Anastasia Konstantinopoulou-Featherstonehaugh de la Fontaine";
    assert.equal(longest.length, 60);
    await app.key("ctrl+shift+o");
    await createNotebook("Longest Author", longest, 1, join(app.home, "Longest Author.vesperline"));
    await whole(longest.toUpperCase(), "the longest author in oxblood");
    await chooseMenuItem("n", 0);
    await waitFor(async () => ((await pageStyle()) ?? "notebook") === "notebook", { what: "the cover in black" });
    await whole(longest.toUpperCase(), "the longest author in black");
    await windowShot("cover-longest-author");
  });

  test("Send Feedback hands a mailto link to the system opener", async () => {
    await chooseMenuItem("h", 0);
    await (await find(".feedback-open")).click();
    await waitFor(async () => (await app.opened()).length === 1, { what: "the system opener" });
    assert.match((await app.opened())[0], /^mailto:[^\s@]+@[^\s@]+/);
    await waitFor(async () => (await driver.findElements(By.css(".feedback"))).length === 0, { what: "the dialog to close" });
  });
});
