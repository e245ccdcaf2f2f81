// The whole program by keyboard alone, with real key presses from the X server: a notebook made
// on the start screen, every page of it reached, each dialog and menu opened and closed by keys,
// a closed toggle in a note opened, and after every step the focus where a person using only the
// keyboard needs it to be.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { join } from "node:path";
import { promisify } from "node:util";
import { By } from "selenium-webdriver";
import { waitFor } from "./support/app.mjs";
import { chooseFromMenuBar } from "./support/desktop_accessibility.mjs";
import { useSession } from "./support/session.mjs";

const run = promisify(execFile);

let app;
let driver;
let pages;
// The notebook's folder; a test that makes it unwritable makes it writable again.
let folder;
// On an accessibility bus, where the menu bar's items are found by their names.
useSession({ screen: "1600x1000", folder: "Books", accessibilityBus: true }, (session) => {
  ({ app, driver, pages, folder } = session);
  session.atEnd(() => run("chattr", ["-i", folder]).catch(() => undefined));
});

/** What has the focus: its tag, role, accessible name as far as the page tells it, and classes. */
const focused = () =>
  driver.executeScript(
    `const e = document.activeElement;
     if (!e || e === document.body) return { tag: "body", name: "", role: "", className: "" };
     const labelled = e.getAttribute("aria-labelledby");
     const name =
       e.getAttribute("aria-label") ||
       (labelled && labelled.split(" ").map((id) => document.getElementById(id)?.textContent ?? "").join(" ")) ||
       (e.labels && e.labels[0]?.textContent) ||
       e.textContent;
     return {
       tag: e.tagName.toLowerCase(),
       name: (name ?? "").replace(/\\s+/g, " ").trim(),
       role: e.getAttribute("role") ?? "",
       className: typeof e.className === "string" ? e.className : "",
     };`,
  );

const shown = (focus) => `${focus.tag}${focus.role ? `[role=${focus.role}]` : ""} "${focus.name.slice(0, 60)}" (${focus.className})`;

/**
 * Whether the focused element is the one wanted: a CSS selector, or { css, name } where `name`
 * is its name (a text or a regular expression).
 */
async function focusOn(want) {
  const { css = "*", name } = typeof want === "string" ? { css: want } : want;
  if (!(await driver.executeScript("return !!document.activeElement?.matches(arguments[0])", css))) return false;
  if (name === undefined) return true;
  const now = (await focused()).name;
  return typeof name === "string" ? now === name : name.test(now);
}

const wanted = (want) => (typeof want === "string" ? want : `${want.css ?? "*"} "${want.name}"`);

/** Waits until the focus is on the element wanted; fails naming what has it instead. */
async function expectFocus(want, step) {
  try {
    await waitFor(() => focusOn(want), { what: `${step}: the focus on ${wanted(want)}` });
  } catch {
    assert.fail(`${step}: the focus is on ${shown(await focused())}, not on ${wanted(want)}`);
  }
}

/** Presses keys as a user does (e.g. "Tab", "ctrl+Return"). */
const press = (keys) => app.key(keys);

/** Types text with real key presses. */
async function type(text) {
  await app.focusWindow(await app.windowId());
  await app.x("xdotool", "type", "--delay", "20", text);
}

/**
 * Presses Tab (Shift+Tab with `back`) until the element wanted has the focus, at most `limit`
 * times; fails when Tab does not get there.
 */
async function tabTo(want, { back = false, limit = 40 } = {}) {
  const visited = [];
  for (let i = 0; i < limit; i += 1) {
    if (await focusOn(want)) return;
    const before = await focused();
    visited.push(shown(before));
    await press(back ? "shift+Tab" : "Tab");
    // The key has been handled once the focus has moved; where it does not, Tab is kept there.
    const moved = await waitFor(async () => JSON.stringify(await focused()) !== JSON.stringify(before), { timeout: 3000, what: "the focus to move" }).then(
      () => true,
      () => false,
    );
    if (!moved) break;
  }
  if (await focusOn(want)) return;
  assert.fail(`Tab did not reach ${wanted(want)}; it went through:\n${visited.join("\n")}`);
}

const gone = (css) => pages.gone(css);

/** Reaches the element wanted with Tab and presses `keys` on it. */
async function activate(want, keys = "Return", options = {}) {
  await tabTo(want, options);
  await press(keys);
}

/** Reaches `want` with Tab and presses Return on it (see tabTo for `options`), waits for `screen`
 *  to show, and then for the focus on `focus` (`step` names the step in a failure). */
async function openWith(want, screen, focus, step, options = {}) {
  await activate(want, "Return", options);
  await pages.find(screen);
  await expectFocus(focus, step);
}

test("a notebook made and gone through by keyboard alone", async () => {
  const file = join(folder, "Night Ferry.vesperline");

  // The start screen: the title field has the focus; Tab walks the form to its button.
  await expectFocus(".start-title", "start");
  await type("Night Ferry");
  await press("Tab");
  await expectFocus(".start-author", "start");
  await press("ctrl+a");
  await type("Ann Author");
  await app.answerDialog(file);
  await activate(".start-actions button");
  await pages.waitForCover("Night Ferry");
  const title = { css: ".editable-button", name: "Rename Notebook: Night Ferry" };
  await expectFocus(title, "the cover");

  // The cover opens the notebook on the vowlet screen; a preset is picked and set by keys.
  await openWith(".fresh-intro .button-primary", ".vowlet-card", "h1.vowlet-heading", "the vowlet screen");
  await activate(".vowlet-preset[role=radio]");
  await press("space");
  await expectFocus(".vowlet-preset.is-picked", "a vowlet picked");

  // The story: each step's field takes the focus; Ctrl+Enter goes on, from the last to the cast.
  await openWith(".vowlet-actions .button-primary", ".story-screen", "#story-step", "the story");
  await type("A night ferry that never docks.");
  await press("ctrl+Return");
  await expectFocus(".story-step.is-open[data-step='1'] #story-step", "the story's second step");
  await type(" Ann boards it to find her brother.");
  await press("ctrl+Return");
  await expectFocus(".story-step.is-open[data-step='2'] #story-step", "the story's last step");
  await type(" She finds him.");
  await press("ctrl+Return");

  // The cast: a new card's name field takes the focus.
  await pages.find(".card-add");
  await expectFocus("h1.cast-prompt", "the cast");
  await activate(".card-add");
  await expectFocus(".cast-name", "a new cast member");
  await type("Ann");
  // Its card menu takes the focus; Escape gives it back to the menu's button, and so does No.
  const annMenu = { css: ".card-menu-button", name: "More options for Ann" };
  await activate(annMenu);
  await expectFocus(".card-menu-popup [role=menuitem]", "the card menu");
  await press("Escape");
  await expectFocus(annMenu, "the card menu closed");
  await press("Return");
  await expectFocus(".card-menu-popup [role=menuitem]", "the card menu again");
  await press("Return");
  await expectFocus({ css: ".card-menu-question button", name: "No" }, "the delete question");
  await press("Return");
  await expectFocus(annMenu, "the delete question answered");

  // The world, by the page's next button.
  await openWith(".inside-next", ".screen.inside[data-page='3']", "h1.cast-prompt", "the world");
  await activate(".card-add");
  await expectFocus(".cast-name", "a new place");
  await type("Harbour");

  // The mood page, with two pictures (picked through the driver: the file chooser is the
  // desktop's); a tile shows its picture whole, and the viewer keeps the focus until Escape.
  await openWith(".inside-next", ".screen.inside[data-page='4']", "h1.mood-prompt", "the mood page");
  const picker = await pages.find(".mood-board input[type=file]");
  const picture = join(app.home, "harbour.png");
  await app.x("convert", "-size", "320x200", "gradient:#234a7a-#c9a227", picture);
  await picker.sendKeys(`${picture}\n${picture}`);
  await waitFor(async () => (await driver.findElements(By.css(".mood-tile img"))).length === 2, { what: "two pictures" });
  const tile = { css: ".mood-tile", name: "See picture 2 whole" };
  await activate(tile);
  await expectFocus(".mood-viewer-close", "the picture viewer");
  await press("Tab");
  await expectFocus(".mood-viewer-close", "Tab in the picture viewer");
  await press("Escape");
  await expectFocus(tile, "the picture viewer closed");

  // The notes: the outline section by its link.
  await openWith(".inside-next", ".note-text", "h1.notes-page-title", "the notes");
  await activate({ css: ".notes-page-link", name: /Outline/ }, "Return", { back: true });
  await expectFocus({ css: ".notes-page-link", name: "Outline" }, "the outline");

  // The template picker: Escape closes it with the focus on its button; a built-in outline is
  // then picked from it by keys (its nested parts come closed).
  const useTemplate = { css: ".notes-head-button", name: /^Use a template/ };
  await activate(useTemplate);
  await pages.find(".templates-popup .templates-item");
  await press("Escape");
  await gone(".templates-popup");
  await expectFocus(useTemplate, "the template picker closed");
  await press("Return");
  await activate(".templates-popup .templates-item");
  await waitFor(async () => (await driver.findElements(By.css(".note-text .note-details:not(.is-open)"))).length > 0, {
    what: "a closed toggle in the outline",
  });

  // A closed toggle: the caret goes down into its title, which says it is collapsed, and
  // Ctrl+Enter opens it.
  await expectFocus(".note-text", "the outline picked");
  await press("ctrl+Home");
  const caretToggle = () =>
    driver.executeScript(
      `const at = getSelection().anchorNode;
       const element = at && (at.nodeType === 1 ? at : at.parentElement);
       const toggle = element?.closest(".note-details");
       if (!toggle || !element.closest(".note-details-main > :first-child")) return null;
       return { open: toggle.classList.contains("is-open"), expanded: element.closest("summary").getAttribute("aria-expanded") };`,
    );
  for (let i = 0; i < 12 && (await caretToggle())?.open !== false; i += 1) await press("Down");
  assert.deepEqual(await caretToggle(), { open: false, expanded: "false" }, "the caret reaches a closed toggle's title");
  await press("ctrl+Return");
  await waitFor(async () => (await caretToggle())?.open === true, { what: "the toggle to open" });
  assert.deepEqual(await caretToggle(), { open: true, expanded: "true" });
  await expectFocus(".note-text", "the toggle opened");
  // Escape lets Shift+Tab leave the note for the buttons above it.
  await press("Escape");

  // The template editor: its name field takes the focus; Escape asks before throwing the typed
  // name away, Escape again goes back to editing, and Discard closes it with the focus back on
  // the button that opened it.
  const createTemplate = { css: ".notes-head-button", name: /Create a template$/ };
  await activate(createTemplate, "Return", { back: true });
  await expectFocus(".template-editor-name input", "the template editor");
  await type("Harbour plan");
  await press("Escape");
  await expectFocus(".template-editor-foot .button-quiet", "the discard question");
  await press("Escape");
  await expectFocus(".template-editor-name input", "the discard question put away");
  await press("Escape");
  await activate(".template-editor-foot .button-primary");
  await gone(".template-editor");
  await expectFocus(createTemplate, "the template editor closed");

  // In the outline's note: the slash menu opens and closes, the focus staying in the note.
  await tabTo(".note-text");
  await press("ctrl+End");
  await press("Return");
  await type("/");
  await pages.find(".slash-menu .slash-item");
  await expectFocus(".note-text", "the slash menu");
  await press("Escape");
  await gone(".slash-menu");
  await expectFocus(".note-text", "the slash menu closed");
  await press("BackSpace");

  // The board, by the top bar (Escape first lets Tab leave the note).
  await press("Escape");
  await openWith({ css: ".places-item", name: "Board" }, ".board", title, "the board", { back: true, limit: 60 });

  // The top bar's timer picker: Escape closes it and gives the focus back to the digits.
  const digits = ".topbar .focus-digits";
  await openWith(digits, ".focus-dropdown .focus-picker", digits, "the timer picker", { back: true });
  await press("Escape");
  await gone(".focus-dropdown");
  await expectFocus(digits, "the timer picker closed");

  // Two dialogs from the menu bar (F10, then the arrow keys to the menu and the item, found by
  // their names): each keeps Tab inside and gives the focus back on Escape.
  for (const [menu, item, dialog] of [
    ["Help", "Send Feedback…", ".feedback[role=dialog]"],
    ["File", "Show Your Work…", ".show-work[role=dialog]"],
  ]) {
    const what = `${menu} → ${item}`;
    await chooseFromMenuBar(app.env, press, menu, item);
    await pages.find(dialog);
    await expectFocus(`${dialog}, ${dialog} *`, what);
    for (let i = 0; i < 6; i += 1) {
      await press("Tab");
      await expectFocus(`${dialog}, ${dialog} *`, `Tab in ${what}`);
    }
    await press("Escape");
    await gone(dialog);
    await expectFocus(digits, `${what} closed`);
  }

  // Focus mode and back.
  for (const [want, screen, focus, step] of [
    [{ css: ".topbar-button", name: "Focus" }, ".focus-window", "h1.focus-window-title", "focus mode"],
    [{ css: ".focus-window-tool", name: "Back to the full Notebook" }, ".board", title, "back from focus mode"],
  ]) {
    await openWith(want, screen, focus, step);
  }

  // The notebook again, at the page it showed last, and the story by its tab.
  await activate({ css: ".places-item", name: "Notebook" }, "Return", { back: true });
  await expectFocus("h1.notes-page-title", "the notebook again");
  await activate(".inside-tab.is-tab-1", "Return", { back: true });
  await expectFocus("#story-step", "the story by its tab");

  // A save that fails (the notebook's folder cannot be written) and then Your Notebooks: the
  // leave question asks with the focus on Stay; Escape stays, the focus back in the story.
  await run("chattr", ["+i", folder]);
  await type(" Then the ferry turns.");
  await pages.find(".notice[role=alert]");
  await press("ctrl+shift+o");
  await pages.find(".leave[role=alertdialog]");
  await expectFocus(".leave-stay", "the leave question");
  await press("Tab");
  await press("Tab");
  await expectFocus(".leave, .leave *", "Tab in the leave question");
  await press("Escape");
  await gone(".leave");
  await expectFocus("#story-step", "the leave question answered");
  await run("chattr", ["-i", folder]);
});
