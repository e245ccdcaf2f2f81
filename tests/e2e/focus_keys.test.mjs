// Where the keyboard focus goes, with real key presses from the X server (xdotool): a change of
// screen puts it where the new screen begins and names the screen in the document's title; a modal
// dialog keeps Tab and Shift+Tab inside and gives the focus back when it closes; a card menu takes
// the focus, moves it with the arrow keys and hands it to the next card after a delete; Escape closes
// the timer picker and gives the focus back to its digits; the editable title gets it back after
// Enter or Escape.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { join } from "node:path";
import { By } from "selenium-webdriver";
import { startApp, waitFor } from "./support/app.mjs";
import { notebookPage } from "./support/notebook.mjs";

// More Tab presses than any of the dialogs has stops, so that each wraps around at least once.
const TAB_PRESSES = 9;

describe("the keyboard focus", () => {
  let app;
  let driver;
  let page;

  before(async () => {
    app = await startApp();
    await app.waitForPage();
    driver = app.driver;
    page = notebookPage(app);
    await page.createNotebook("Keyboard Book", "Ann Reyes", 0, join(app.home, "Keyboard Book.vesperline"));
    await app.focusWindow(await app.windowId());
  });
  after(() => app?.quit());

  /** Presses keys as a user does ("Tab", "shift+Tab", "Return"). */
  const key = (keys) => app.x("xdotool", "key", "--clearmodifiers", keys);

  /** Whether the element with the focus matches `css`. */
  const focusOn = (css) => driver.executeScript("return !!document.activeElement && document.activeElement.matches(arguments[0])", css);

  /** Waits until the element with the focus matches `css`. */
  const focusComesTo = async (css) => {
    try {
      await waitFor(() => focusOn(css), { what: `the focus on ${css}` });
    } catch (error) {
      throw new Error(`${error.message}; it is on ${await focused()}`);
    }
  };

  /** A description of the element with the focus, for messages. */
  const focused = () =>
    driver.executeScript(
      `const e = document.activeElement;
       return e ? e.tagName + "." + e.className + " " + (e.getAttribute("aria-label") || e.textContent.trim().slice(0, 30)) : "none";`,
    );

  /** Presses `keys` and checks after each press that the focus stays inside `css`. */
  async function staysInside(css, keys) {
    for (let press = 0; press < TAB_PRESSES; press += 1) {
      await key(keys);
      // The key has been handled once the page answers a script after it.
      await driver.executeScript("return 1");
      assert.equal(await driver.executeScript("return !!document.activeElement?.closest(arguments[0])", css), true, `${keys} #${press + 1} left ${css}: ${await focused()}`);
    }
  }

  const screenTitle = (title) => waitFor(async () => (await driver.getTitle()) === title, { what: `the document title ${title}` });
  const click = async (css) => (await page.find(css)).click();
  const pressButton = async (label) =>
    (await waitFor(async () => (await driver.findElements(By.xpath(`//button[normalize-space(.)='${label}' or @aria-label='${label}']`)))[0], {
      what: `the button ${label}`,
    })).click();

  test("a change of screen names it in the title and puts the focus where it begins; the title takes it back after Enter and Escape", async () => {
    await screenTitle("Cover · VESPERLINE");
    await focusComesTo("h1.fresh-title [role=button]");
    await key("Return");
    await focusComesTo("input.fresh-title-input");
    await key("Escape");
    await focusComesTo("h1.fresh-title [role=button]");
    await key("Return");
    await focusComesTo("input.fresh-title-input");
    await key("ctrl+a");
    await app.x("xdotool", "type", "--delay", "20", "Keys Book");
    await key("Return");
    await focusComesTo("h1.fresh-title [role=button]");
    assert.equal(await page.coverTitle(), "Keys Book");

    await pressButton("Open the Notebook");
    await screenTitle("Vowlet · VESPERLINE");
    await focusComesTo("h1.vowlet-heading");
    await pressButton("Skip for now");
    await screenTitle("Story · VESPERLINE");
    await focusComesTo("#story-step");
    await pressButton("CAST");
    await screenTitle("Cast · VESPERLINE");
    await focusComesTo("h1.cast-prompt");
    await pressButton("Board");
    await screenTitle("Board · VESPERLINE");
    await focusComesTo("h1.board-title [role=button]");
  });

  test("Feedback and Show Your Work keep Tab and Shift+Tab inside and give the focus back to where it was", async () => {
    await focusComesTo("h1.board-title [role=button]");
    for (const [item, dialog] of [
      ["send-feedback", ".feedback"],
      ["show-your-work", ".show-work"],
    ]) {
      await driver.executeScript("window.__VESPERLINE__.emit('menu', arguments[0])", item);
      await page.find(`${dialog}[role=dialog]`);
      await staysInside(dialog, "Tab");
      await staysInside(dialog, "shift+Tab");
      await key("Escape");
      await waitFor(async () => (await driver.findElements(By.css(dialog))).length === 0, { what: `${dialog} to close` });
      await focusComesTo("h1.board-title [role=button]");
    }
  });

  test("the timer pickers close with Escape, and Escape and Done give the focus back to the digits", async () => {
    await driver.executeScript("document.querySelector('.focus-digits').focus()");
    await key("Return");
    await page.find(".focus-dropdown .focus-picker");
    await key("Tab");
    await key("Escape");
    await waitFor(async () => (await driver.findElements(By.css(".focus-picker"))).length === 0, { what: "the picker to close" });
    await focusComesTo(".focus-digits");
    await key("Return");
    await page.find(".focus-done");
    await driver.executeScript("document.querySelector('.focus-done').focus()");
    await key("Return");
    await waitFor(async () => (await driver.findElements(By.css(".focus-picker"))).length === 0, { what: "Done to close the picker" });
    await focusComesTo(".focus-digits");

    // The focus window's picker takes the place of its clock.
    await pressButton("Focus");
    await screenTitle("Focus · VESPERLINE");
    await focusComesTo("h1.focus-window-title");
    await driver.executeScript("document.querySelector('.focus-window .focus-digits').focus()");
    await key("Return");
    await page.find(".focus-window .focus-picker");
    await key("Escape");
    await waitFor(async () => (await driver.findElements(By.css(".focus-picker"))).length === 0, { what: "the focus window's picker to close" });
    await focusComesTo(".focus-window .focus-digits");
    await pressButton("Back to the full Notebook");
    await screenTitle("Board · VESPERLINE");
    await focusComesTo("h1.board-title [role=button]");
  });

  test("a card menu takes the focus, the arrows move it, its question keeps Tab, and a delete hands the focus to the next card", async () => {
    // From the board the notebook opens at its notes.
    await pressButton("Notebook");
    await screenTitle("Notes · VESPERLINE");
    await pressButton("CAST");
    await focusComesTo("h1.cast-prompt");
    for (const name of ["Ann", "Bo"]) {
      await pressButton("add someone");
      await focusComesTo(".cast-name");
      await app.x("xdotool", "type", "--delay", "20", name);
    }
    const menuOf = (name) => `.card-menu-button[aria-label='More options for ${name}']`;
    await waitFor(async () => (await driver.findElements(By.css(menuOf("Bo")))).length === 1, { what: "Bo's card" });
    await driver.executeScript("document.querySelector(arguments[0]).focus()", menuOf("Ann"));
    await key("Return");
    await focusComesTo(".card-menu-popup [role=menuitem]");
    await key("Return");
    await focusComesTo(".card-menu-question button:not(.is-danger)");
    await key("Right");
    await focusComesTo(".card-menu-question button.is-danger");
    await key("Left");
    await focusComesTo(".card-menu-question button:not(.is-danger)");
    await staysInside(".card-menu-question", "Tab");
    await focusComesTo(".card-menu-question button");
    await key("Escape");
    await focusComesTo(menuOf("Ann"));

    await key("Return");
    await focusComesTo(".card-menu-popup [role=menuitem]");
    await key("Return");
    await focusComesTo(".card-menu-question button:not(.is-danger)");
    await key("Right");
    await focusComesTo(".card-menu-question button.is-danger");
    await key("Return");
    await waitFor(async () => (await driver.findElements(By.css(menuOf("Ann")))).length === 0, { what: "Ann's card to go" });
    await focusComesTo(".card-tile-main");
    assert.equal(await driver.executeScript("return document.activeElement.querySelector('.card-tile-name').textContent"), "Bo");
  });
});
