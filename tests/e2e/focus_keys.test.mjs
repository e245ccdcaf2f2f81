// Where the keyboard focus goes, with real key presses from the X server (xdotool): a change of
// screen puts it where the new screen begins and names the screen in the document's title; a modal
// dialog keeps Tab and Shift+Tab inside and gives the focus back when it closes; a card menu takes
// the focus, moves it with the arrow keys and hands it to the next card after a delete; Escape closes
// the timer picker and gives the focus back to its digits; the editable title gets it back after
// Enter or Escape.
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { By } from "selenium-webdriver";
import { waitFor } from "./support/app.mjs";
import { useSession } from "./support/session.mjs";

// More Tab presses than any of the dialogs has stops, so that each wraps around at least once.
const TAB_PRESSES = 9;

describe("the keyboard focus", () => {
  let app;
  let driver;
  let page;
  useSession({ notebook: { title: "Keyboard Book", author: "Ann Reyes", style: 0 }, focus: true }, (session) => {
    ({ app, driver, pages: page } = session);
  });

  /** Presses keys as a user does ("Tab", "shift+Tab", "Return"). */
  const key = (keys) => app.x("xdotool", "key", "--clearmodifiers", keys);

  /** Whether the element with the focus matches `css`. */
  const focusOn = (css) => driver.executeScript("return !!document.activeElement && document.activeElement.matches(arguments[0])", css);

  /** Waits until the element with the focus matches `css`. */
  const focusComesTo = async (css) => {
    try {
      await waitFor(() => focusOn(css), { what: `the focus on ${css}` });
    } catch (error) {
      throw new Error(`${error.message}; it is on ${await focused()}`, { cause: error });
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
  const pressButton = (label) => page.press(label);

  /** Presses the button `label`, waits for the screen titled `title`, and for the focus on `css`. */
  async function goTo(label, title, css) {
    await pressButton(label);
    await screenTitle(`${title} · VESPERLINE`);
    await focusComesTo(css);
  }

  /** Opens the timer picker of the digits `digits` with Return, waits for `shown`, closes the
   *  picker with the keys `close`, and waits until it has gone (`what`) and the focus is back on
   *  the digits. */
  async function closePicker(digits, shown, close, what) {
    await driver.executeScript("document.querySelector(arguments[0]).focus()", digits);
    await key("Return");
    await page.find(shown);
    await close();
    await waitFor(async () => (await driver.findElements(By.css(".focus-picker"))).length === 0, { what });
    await focusComesTo(digits);
  }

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

    for (const [label, title, css] of [
      ["Open the Notebook", "Vowlet", "h1.vowlet-heading"],
      ["Skip for now", "Story", "#story-step"],
      ["CAST", "Cast", "h1.cast-prompt"],
      ["Board", "Board", "h1.board-title [role=button]"],
    ]) {
      await goTo(label, title, css);
    }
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
    await closePicker(".focus-digits", ".focus-dropdown .focus-picker", async () => {
      await key("Tab");
      await key("Escape");
    }, "the picker to close");
    await closePicker(".focus-digits", ".focus-done", async () => {
      await driver.executeScript("document.querySelector('.focus-done').focus()");
      await key("Return");
    }, "Done to close the picker");

    // The focus window's picker takes the place of its clock.
    await goTo("Focus", "Focus", "h1.focus-window-title");
    await closePicker(".focus-window .focus-digits", ".focus-window .focus-picker", () => key("Escape"), "the focus window's picker to close");
    await goTo("Back to the full Notebook", "Board", "h1.board-title [role=button]");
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
