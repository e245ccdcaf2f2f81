// Every screen, dialog and pop-up of the program on a page of a given size (see everyScreen), for
// the files that check one group of screens at one screen size each. Each screen must fit the page
// without a page scroll bar, below the top bar (unless drawn over the whole page, as a dialog is)
// and uncut, drawn as one piece in the proportions it has where there is room. Leaves a screenshot
// of every screen under build/e2e-shots (size-WIDTHxHEIGHT-screen.png).
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { join } from "node:path";
import { promisify } from "node:util";
import { By, Key } from "selenium-webdriver";
import { accessibilityProblems } from "./accessibility.mjs";
import { waitFor } from "./app.mjs";
import { bookCard, bookDocument } from "./book_document.mjs";
import { pageOffset } from "./desktop.mjs";
import { sidesWithoutRing } from "./focus_ring.mjs";
import { focusPanelFitted } from "./focus_window.mjs";
import { useSession } from "./session.mjs";

const run = promisify(execFile);

// Where each screen shows the leather, as fractions of the element's box: [selector, left, top,
// right, bottom]. The leather's grain must show there, not stripes.
const LEATHER = [
  [".start-style .closed-notebook", 0.15, 0.2, 0.6, 0.8],
  [".fresh-notebook", 0.12, 0.55, 0.55, 0.85],
  [".inside-notebook", 0.1, 2 / 700, 0.6, 11 / 700],
  [".board", 0.1, 4 / 700, 0.6, 18 / 700],
];

/**
 * How the grain runs in a part of a screenshot: the mean difference between pixels one above the
 * other over that between neighbours side by side. Leather shows about 1; vertical stripes (every
 * row the same) 0.
 */
async function grainOf(file, { left, top, width, height }) {
  const { stdout } = await run("convert", [file, "-crop", `${width}x${height}+${left}+${top}`, "+repage", "-colorspace", "gray", "-depth", "8", "gray:-"], {
    encoding: "buffer",
    maxBuffer: 1 << 24,
  });
  let down = 0;
  let across = 0;
  for (let y = 0; y + 1 < height; y += 1) {
    for (let x = 0; x + 1 < width; x += 1) {
      const at = y * width + x;
      down += Math.abs(stdout[at] - stdout[at + width]);
      across += Math.abs(stdout[at] - stdout[at + 1]);
    }
  }
  return across === 0 ? 1 : down / across;
}

// The pieces drawn at a fixed size where the page has room: [selector, width, height].
const DRAWN_AT = [
  [".inside-notebook", 1080, 700],
  [".board", 1080, 700],
  [".fresh-notebook", 430, 664],
];

const NOTEBOOK = [".inside-notebook", ".inside-tabs", ".inside-next"];

// Text for a note: lines enough to fill the page, a toggle, and an empty last line to type in.
const NOTE_HTML =
  Array.from({ length: 14 }, (_, i) => `<p>Line ${i + 1} of the outline.</p>`).join("") +
  '<details open=""><summary>Act one</summary><div data-type="detailsContent"><p>The ferry leaves at night.</p></div></details>' +
  "<p></p>";

/** A card's menu asking before it deletes the card (`open`: the menu is open already). */
const cardQuestion = (name, card, { open = false } = {}) => ({
  name,
  pieces: [...NOTEBOOK, ".card-menu-popup", ".card-menu-question-text"],
  async reach({ pages, press }) {
    if (!open) await press(`More options for ${card}`);
    await press("Delete");
    await pages.find(".card-menu-question");
  },
  async leave({ gone, press }) {
    await press("No");
    await gone(".card-menu-popup");
  },
});

/** A dialog the menu item `item` opens over the whole page, closed again with its button `close`. */
const menuDialog = (name, item, dialog, pieces, close) => ({
  name,
  pieces: [dialog, ...pieces],
  over: true,
  async reach({ driver, pages }) {
    await driver.executeScript("window.__VESPERLINE__.emit('menu', arguments[0])", item);
    await pages.find(`${dialog}[role=dialog]`);
  },
  async leave({ gone, press }) {
    await press(close);
    await gone(dialog);
  },
});

/** A pop-up (`popup`) the button `open` opens and the button `close` closes again. */
const buttonPopup = (name, pieces, open, popup, close) => ({
  name,
  pieces: [...pieces, popup],
  async reach({ pages, press }) {
    await press(open);
    await pages.find(popup);
  },
  async leave({ gone, press }) {
    await press(close);
    await gone(popup);
  },
});

/**
 * Checks that the first element of each selector shows a ring on every side when Tab reaches it;
 * on the laptop's page only, where the notebook is drawn smaller and its rings are thinnest. A
 * control given as [selector, around]: the ring of the first is drawn around the second (a
 * heading's around the button of its text).
 */
const ringShows =
  (...controls) =>
  async ({ app, check, pages, screen, size }) => {
    if (size.width > 1366) return;
    for (const [index, control] of controls.entries()) {
      const [selector, around = selector] = [control].flat();
      const missing = await sidesWithoutRing(app, await pages.find(selector), `${size.width}-${screen}-${index}`, { around: await pages.find(around) });
      check(missing.length === 0, `${screen}: keyboard focus on ${selector} shows no ring along ${missing.join(", ")}`);
    }
  };

/**
 * Every screen, dialog and pop-up of the program, in the order a user meets them. `reach` gets
 * there from the one before (it gets the test's helpers); `pieces` must show whole inside the
 * page; `over`: drawn over the whole page (a dialog), so it may cover the top bar; `apart`: pairs
 * of pieces that must not overlap; `checks`: what else the screen must get right; `leave` closes
 * a dialog or pop-up again.
 */
const SCREENS = [
  {
    name: "start",
    pieces: [".start-new", ".start-recent", ".start-byline"],
    apart: [[".start-new", ".start-recent"]],
    async reach({ app, pages, folder }) {
      await pages.createNotebook("Night Train", "Ann Author", 1, join(folder, "Night Train.vesperline"));
      await app.key("ctrl+shift+o");
      await pages.waitForStart();
      await pages.find(".start-recent-item");
    },
    checks: ringShows(".start-recent-item"),
  },
  {
    name: "cover",
    pieces: [".fresh-notebook", ".fresh-intro"],
    apart: [[".fresh-notebook", ".fresh-intro"]],
    async reach({ pages }) {
      await (await pages.find(".start-recent-item")).click();
      await pages.waitForCover("Night Train");
    },
    checks: ringShows(["h1.fresh-title .editable-button", "h1.fresh-title"]),
  },
  {
    name: "cover-title-editor",
    pieces: [".fresh-notebook", "input.fresh-title-input"],
    async reach({ driver, pages }) {
      await driver.actions({ async: true }).doubleClick(await pages.find("h1.fresh-title")).perform();
      await pages.find("input.fresh-title-input");
    },
    async leave({ pages }) {
      await (await pages.find("input.fresh-title-input")).sendKeys(Key.ESCAPE);
      await pages.waitForCover("Night Train");
    },
  },
  {
    name: "vowlet",
    pieces: [".vowlet-card"],
    async reach({ pages, press }) {
      await press("Open the Notebook");
      await pages.find(".vowlet-card");
    },
  },
  {
    name: "story",
    pieces: NOTEBOOK,
    async reach({ pages, press }) {
      await press("Simplify.");
      await press("Set my vowlet");
      await pages.find(".story-screen");
    },
    checks: ringShows(".story-fold[data-shown=true] .story-step-hint"),
  },
  {
    name: "story-last-step",
    pieces: [...NOTEBOOK, ".story-step.is-open .story-textarea", ".story-sentence"],
    async reach({ driver, pages }) {
      // Types into the open step once it has unfolded and takes keys.
      const type = (words) =>
        waitFor(
          async () => {
            const [field] = await driver.findElements(By.css(".story-step.is-open .story-textarea"));
            return field ? field.sendKeys(words).then(() => true, () => false) : false;
          },
          { what: "the open step to take keys" },
        );
      for (const words of ["A night train that never arrives.", "Ann boards it to find her brother; the train keeps going."]) {
        await type(words);
        await (await pages.find(".story-step.is-open .story-keep-going")).click();
      }
      await type("Ann boards the night train with a ticket her brother left her. ".repeat(8));
    },
    // The first step's label, at the top of the page's scrolling column, and a done step's text.
    checks: ringShows(".story-step-label", ".story-fold[data-shown=true] .story-step-done"),
  },
  {
    name: "cast",
    pieces: [...NOTEBOOK, ".card-add"],
    async reach({ pages, press, picture }) {
      await press("CAST");
      await press("add someone");
      await (await pages.find(".cast-name")).sendKeys("Ann");
      await (await pages.find(".cast-photo input[type=file], .cast-detail input[type=file]")).sendKeys(picture);
      await pages.find(".cast-photo img");
    },
    checks: ringShows(".cast-photo"),
  },
  {
    name: "cast-card-menu",
    pieces: [...NOTEBOOK, ".card-menu-popup", ".card-menu-button.is-open"],
    async reach({ pages, press }) {
      await press("More options for Ann");
      await pages.find(".card-menu-popup");
    },
    // The open menu's button, over the card's picture.
    checks: ringShows(".card-menu-button.is-open"),
  },
  cardQuestion("cast-card-question", "Ann", { open: true }),
  {
    name: "world",
    pieces: NOTEBOOK,
    async reach({ pages, press }) {
      await press("WORLD");
      await press("add a place");
      await (await pages.find(".cast-name")).sendKeys("Harbour");
    },
    checks: ringShows(".world-photo"),
  },
  cardQuestion("world-card-question", "Harbour"),
  {
    name: "mood",
    pieces: [...NOTEBOOK, ".mood-mix"],
    async reach({ driver, pages, press, picture }) {
      await press("MOOD");
      const picker = await pages.find(".mood-board input[type=file]");
      await picker.sendKeys(Array(6).fill(picture).join("\n"));
      await waitFor(async () => (await driver.findElements(By.css(".mood-tile img"))).length === 6, { what: "six pictures" });
    },
  },
  buttonPopup("mood-picture-menu", [...NOTEBOOK], "More options for picture 6", ".card-menu-popup", "More options for picture 6"),
  {
    name: "picture-viewer",
    pieces: [".mood-viewer-frame", ".mood-viewer-close"],
    over: true,
    async reach({ pages }) {
      await (await pages.find(".mood-tile")).click();
      await pages.find(".mood-viewer img");
    },
    async leave({ gone, press }) {
      await press("Close");
      await gone(".mood-viewer");
    },
  },
  {
    name: "notes",
    pieces: NOTEBOOK,
    async reach({ pages, press }) {
      await press("NOTES");
      await pages.find(".note-text");
    },
    // In the notebook as drawn (scaled or not), the grip shows beside the paragraph under the pointer.
    async checks({ app, driver, pages, check, size }) {
      await driver.executeScript(
        "document.querySelector('.note-text').editor.commands.setContent('<p>First line</p><p>Second line</p><p>Third line</p>', { emitUpdate: true })",
      );
      const offset = await pageOffset(app);
      const box = (element) => driver.executeScript("const r = arguments[0].getBoundingClientRect(); return { left: r.left, top: r.top, bottom: r.bottom };", element);
      const line = await box((await driver.findElements(By.css(".note-text p")))[1]);
      const at = { x: Math.round(offset.x + line.left + 2), y: Math.round(offset.y + (line.top + line.bottom) / 2) };
      await app.pointTo(at.x - 1, at.y);
      await app.pointTo(at.x, at.y);
      const grip = await box(await pages.find(".block-grip"));
      const middle = (grip.top + grip.bottom) / 2;
      check(middle > line.top && middle < line.bottom && grip.left < line.left, `notes: the grip (${JSON.stringify(grip)}) is not beside the line (${JSON.stringify(line)})`);
      // The pointer leaves the window again.
      await app.pointTo(5, size.height + 80);
    },
  },
  {
    name: "notes-card-toggle",
    pieces: [...NOTEBOOK, ".notes-toggle.is-open .notes-toggle-head", ".notes-toggle.is-open .notes-toggle-body"],
    async reach({ pages, section }) {
      await section("Your Cast");
      const head = await pages.find(".notes-toggle-head");
      if ((await head.getAttribute("aria-expanded")) !== "true") await head.click();
      await pages.find(".notes-toggle.is-open .notes-toggle-body");
    },
    // The ring of the section link above the current one, whose box is drawn over it.
    checks: ringShows(".notes-page-link:has(+ .notes-page-link.is-current)"),
  },
  cardQuestion("notes-card-question", "Ann"),
  {
    name: "notes-slash-menu",
    pieces: [...NOTEBOOK, ".note-text .note-details", ".slash-menu"],
    async reach({ driver, pages, section }) {
      await section("Outline");
      const note = await pages.find(".note-text");
      await driver.executeScript(
        "const editor = arguments[0].editor; editor.commands.setContent(arguments[1], { emitUpdate: true }); editor.commands.focus('end');",
        note,
        NOTE_HTML,
      );
      await driver.switchTo().activeElement().sendKeys("/");
      await pages.find(".slash-menu .slash-item");
    },
    async leave({ driver, gone }) {
      await driver.switchTo().activeElement().sendKeys(Key.ESCAPE);
      await gone(".slash-menu");
    },
  },
  {
    name: "notes-template-picker",
    pieces: [...NOTEBOOK, ".templates-popup"],
    async reach({ pages, withText }) {
      await (await withText(".notes-head-button", "Use a template")).click();
      await pages.find(".templates-popup .templates-item");
    },
    async leave({ gone, withText }) {
      await (await withText(".notes-head-button", "Use a template")).click();
      await gone(".templates-popup");
    },
  },
  {
    name: "template-editor",
    pieces: [".template-editor", ".template-editor-name input", ".template-editor-foot .button-primary"],
    over: true,
    async reach({ pages, withText }) {
      await (await withText(".notes-head-button", "Create a template")).click();
      await (await pages.find(".template-editor-name input")).sendKeys("Harbour plan");
    },
    // The focused name field's halo (10 px around it) leaves its label whole.
    async checks({ driver, check }) {
      const room = await driver.executeScript(
        `const label = document.querySelector(".template-editor-name");
         const text = document.createRange();
         text.selectNodeContents(label.firstChild);
         return label.querySelector("input").getBoundingClientRect().top - text.getBoundingClientRect().bottom;`,
      );
      check(room >= 10, `template-editor: the name field's focus halo covers its label (${room} px between them)`);
    },
  },
  {
    name: "template-editor-discard",
    pieces: [".template-editor", ".template-editor-ask", ".template-editor-foot .button-primary"],
    over: true,
    async reach({ pages, withText }) {
      await (await withText(".template-editor-foot button", "Discard")).click();
      await pages.find(".template-editor-ask");
    },
    async leave({ gone, pages }) {
      await (await pages.find(".template-editor-foot .button-primary")).click();
      await gone(".template-editor");
    },
  },
  {
    name: "board",
    pieces: [".board", ".board-strip"],
    async reach({ pages, press }) {
      await press("Board");
      await pages.find(".board");
    },
    checks: ringShows(".board-frame", ["h1.board-title .editable-button", "h1.board-title"]),
  },
  {
    ...buttonPopup("timer-picker", [".board"], "20:00 left. Change the timer", ".focus-dropdown .focus-picker", "Done"),
    checks: ringShows(".focus-dropdown .focus-mode-option"),
  },
  menuDialog("feedback", "send-feedback", ".feedback", [], "Close"),
  menuDialog("show-your-work", "show-your-work", ".show-work", [".show-work button.button-primary"], "Cancel"),
  {
    name: "focus",
    pieces: [".focus-window-top", ".focus-window-body", ".focus-window-frame", ".focus-window-chips"],
    async reach({ pages, press, panelFitted }) {
      await press("Focus");
      await pages.find(".focus-window");
      await panelFitted();
    },
  },
  {
    name: "focus-timer-picker",
    pieces: [".focus-window-top", ".focus-window-body", ".focus-picker"],
    async reach({ pages, press, panelFitted }) {
      await press("20:00 left. Change the timer");
      await pages.find(".focus-picker");
      await panelFitted();
    },
    async leave({ app, driver, gone, pages, press, fullSize, size }) {
      await press("Done");
      await gone(".focus-picker");
      await press("Back to the full Notebook");
      await pages.find(".board");
      // The window is given back its width and its own minimum size (the main window's, at least
      // 1240 wide where the panel has none) before it is sized again.
      await waitFor(async () => (await driver.executeScript("return innerWidth")) === size.width, { what: "the main window back" });
      await waitFor(async () => {
        const least = /minimum size: (\d+) by/.exec(await app.x("xprop", "-id", await app.windowId(), "WM_NORMAL_HINTS"));
        return least && Number(least[1]) >= 1240;
      }, { what: "the main window's own minimum back" });
      await fullSize();
    },
  },
  {
    name: "save-failed",
    pieces: [...NOTEBOOK, ".notice"],
    async reach({ driver, folder, pages, press }) {
      await press("Notebook");
      const note = await pages.find(".note-text");
      await run("chattr", ["+i", folder]);
      await driver.executeScript("arguments[0].editor.commands.setContent('<p>Written while the folder is locked.</p>', { emitUpdate: true })", note);
      await pages.find(".notice[role=alert]");
    },
  },
  {
    name: "leave-question",
    pieces: [".leave", ".leave-stay", ".leave-go-on"],
    over: true,
    async reach({ driver, pages }) {
      await driver.executeScript("window.__VESPERLINE__.emit('menu', 'your-notebooks')");
      await pages.find(".leave[role=alertdialog]");
    },
    async leave({ folder, gone, pages }) {
      await (await pages.find(".leave-stay")).click();
      await gone(".leave");
      await run("chattr", ["-i", folder]);
    },
  },
];

const STORY = {
  sentence: "A night train that never arrives.",
  twoSentences: "Ann boards it to find her brother; the train keeps going.",
  paragraph: "Ann boards the night train with a ticket her brother left her. ".repeat(8).trim(),
  firstLine: "",
};
const MADE_AT = "2026-01-02T10:00:00.000Z";
const card = (id, name, fields) => bookCard(id, name, MADE_AT, fields);

/** The notebook much as the screens up to the world's leave it (its cast and place without
 *  pictures). */
const MADE = bookDocument({
  workingTitle: "Night Train",
  author: "Ann Author",
  binderStyle: "oxblood",
  vowlet: "Simplify.",
  story: STORY,
  storyStep: 2,
  cast: [card("c0a1f3e2-1b2c-4d5e-8f90-a1b2c3d4e5f6", "Ann", { playedBy: "", wantsMost: "", internalConflict: "", externalConflict: "" })],
  world: [card("d1b2c3e4-2c3d-4e5f-9a01-b2c3d4e5f6a7", "Harbour", { description: "" })],
});

const FIRST_OF_WRITING = SCREENS.findIndex((screen) => screen.name === "mood");

/**
 * The screens in two groups, each a file's worth: `title`, `screens`, the session's options
 * besides the screen and folder, and `open`, which brings the program from its start screen to
 * where the group's first screen is reached from.
 */
const GROUPS = {
  // A notebook made on the start screen and filled in: its cover, vowlet, story, cast and world.
  making: { title: "making a notebook", screens: SCREENS.slice(0, FIRST_OF_WRITING), session: {}, open: async () => undefined },
  // The same notebook, stored, opened and gone on with: its mood, notes, templates, board, focus
  // mode, the menu's dialogs, a failed save and the question before leaving it.
  writing: {
    title: "writing in a notebook",
    screens: SCREENS.slice(FIRST_OF_WRITING),
    session: { file: "Night Train.vesperline", book: { document: JSON.stringify(MADE), at: MADE_AT } },
    async open({ file, pages }) {
      await pages.openThroughMenu(file);
      await pages.waitForCover("Night Train");
      await (await pages.withText(".places-item", "Notebook")).click();
      await pages.find(".inside-notebook");
    },
  },
};

/**
 * Every screen of the group `group` of GROUPS ("making" or "writing"), one test each, in order, on
 * a page of `width` × `height` (the work area of a screen less the title and menu bars), in one
 * session on a screen 88 pixels taller.
 */
export function everyScreen(width, height, group) {
  const { title, screens, session: options, open } = GROUPS[group];
  const size = `${width}x${height}`;
  describe(`every screen of ${title} on a page of ${width} × ${height}`, () => {
    let app;
    let driver;
    let helpers;

    /** The window at the size under test, at the screen's top left, so the whole of it shows. */
    const fullSize = () => app.pageOfSize(width, height);

    useSession({ screen: `${width}x${height + 88}`, folder: "Books", ...options }, async (session) => {
      ({ app, driver } = session);
      const { pages, folder } = session;
      session.atEnd(() => run("chattr", ["-i", folder]).catch(() => undefined));
      await fullSize();
      // The pointer rests outside the window (below it), so a tooltip in a shot is one left behind.
      await app.pointTo(5, height + 80);
      const picture = join(app.home, "harbour.png");
      await run("convert", ["-size", "640x420", "gradient:#234a7a-#c9a227", picture]);
      const { withText, press, gone } = pages;
      const section = async (name) => {
        await (await withText(".notes-page-link", name)).click();
        await waitFor(async () => (await (await pages.find(".notes-page-title")).getAttribute("textContent")) === name, { what: `section ${name}` });
      };
      // The focus panel has fitted the window to what it shows.
      const panelFitted = () => focusPanelFitted(driver);
      helpers = { app, driver, pages, picture, folder, press, withText, gone, section, fullSize, panelFitted, check, size: { width, height } };
      await open({ ...helpers, file: session.file });
    });

    async function shot(name) {
      // Web fonts load and transitions end before the picture is taken (animations without an end
      // are left running).
      await driver.executeAsyncScript("const done = arguments[0]; document.fonts.ready.then(() => done());");
      await waitFor(
        () =>
          driver.executeScript(
            "return document.getAnimations().every((a) => a.playState !== 'running' || a.effect.getComputedTiming().endTime === Infinity)",
          ),
        { what: "the page's transitions to end" },
      );
      return app.windowShot(`size-${size}-${name}`);
    }

    /** The leather shows its grain wherever the screen shows leather. */
    async function grainy(name, file) {
      // The window's picture holds the menu bar above the page.
      const above = Number(await app.x("identify", "-format", "%h", file)) - (await driver.executeScript("return innerHeight"));
      for (const [selector, ...part] of LEATHER) {
        const box = await driver.executeScript(
          `const e = document.querySelector(arguments[0]);
           if (!e || e.closest("[aria-hidden=true]")) return null;
           const r = e.getBoundingClientRect();
           return { left: r.left, top: r.top, width: r.width, height: r.height };`,
          selector,
        );
        if (!box) continue;
        const [x0, y0, x1, y1] = part;
        const crop = {
          left: Math.round(box.left + box.width * x0),
          top: Math.round(above + box.top + box.height * y0),
          width: Math.max(2, Math.round(box.width * (x1 - x0))),
          height: Math.max(2, Math.round(box.height * (y1 - y0))),
        };
        const grain = await grainOf(file, crop);
        check(grain > 0.5, `${name}: the leather of ${selector} is drawn as stripes (${grain.toFixed(3)})`);
      }
    }

    /** The page's scroll size and the boxes of the top bar and of `selectors`, as drawn. */
    const measure = (selectors) =>
      driver.executeScript(
        `const box = (element) => {
           if (!element) return null;
           const r = element.getBoundingClientRect();
           return { top: r.top, bottom: r.bottom, left: r.left, right: r.right, width: r.width, height: r.height,
                    layoutWidth: element.offsetWidth, layoutHeight: element.offsetHeight };
         };
         const page = document.scrollingElement;
         return {
           scrollWidth: page.scrollWidth, scrollHeight: page.scrollHeight, width: page.clientWidth, height: page.clientHeight,
           innerWidth, innerHeight,
           topbar: box(document.querySelector(".topbar")),
           tooltip: document.querySelector(".tooltip")?.textContent ?? null,
           pieces: arguments[0].map((s) => [s, box(document.querySelector(s))]),
         };`,
        selectors,
      );

    // What a screen got wrong; each test checks its screen and then that nothing is written here.
    let problems = [];
    function check(ok, text) {
      if (!ok) problems.push(text);
    }

    /**
     * The screen fits the page: no scroll bar, every piece whole, below the top bar (unless it is
     * drawn over the whole page, as a dialog is), unsquashed. Writes down what is wrong.
     */
    async function fits(name, selectors, { over = false } = {}) {
      await grainy(name, await shot(name));
      const page = await measure(selectors);
      check(page.scrollHeight <= page.height, `${name}: the page scrolls down (${page.scrollHeight} > ${page.height})`);
      check(page.scrollWidth <= page.width, `${name}: the page scrolls sideways (${page.scrollWidth} > ${page.width})`);
      check(page.width === page.innerWidth && page.height === page.innerHeight, `${name}: the page shows a scroll bar`);
      check(page.tooltip === null, `${name}: the tooltip "${page.tooltip}" shows with the pointer outside the window`);
      for (const [selector, box] of page.pieces) {
        check(box, `${name}: ${selector} is not shown`);
        if (!box) continue;
        const where = `${name}: ${selector} (${Math.round(box.left)}, ${Math.round(box.top)})–(${Math.round(box.right)}, ${Math.round(box.bottom)})`;
        if (page.topbar && !over) check(box.top >= page.topbar.bottom - 0.5, `${where} reaches into the top bar (bottom ${page.topbar.bottom})`);
        check(box.top >= -0.5 && box.left >= -0.5, `${where} is cut at the top or left`);
        check(box.bottom <= page.innerHeight + 0.5, `${where} is cut at the bottom`);
        check(box.right <= page.innerWidth + 0.5, `${where} is cut at the right`);
        // Drawn as one piece: scaled alike both ways, if at all.
        if (box.layoutWidth > 0 && box.layoutHeight > 0) {
          const across = box.width / box.layoutWidth;
          const down = box.height / box.layoutHeight;
          check(Math.abs(across - down) < 0.01, `${where} is squashed (${across} across, ${down} down)`);
        }
      }
      for (const [selector, drawnWidth, drawnHeight] of DRAWN_AT) {
        const [[, box]] = (await measure([selector])).pieces;
        if (!box) continue;
        check(box.layoutWidth === drawnWidth && box.layoutHeight === drawnHeight, `${name}: ${selector} is laid out at ${box.layoutWidth} × ${box.layoutHeight}`);
        // Where the page has room it is drawn at its full size.
        if (width >= 1920) check(Math.abs(box.width - drawnWidth) < 0.5, `${name}: ${selector} is drawn ${box.width} wide`);
      }
      return page;
    }

    /** The two boxes do not overlap. */
    function apart(name, page, first, second) {
      const [a, b] = [first, second].map((s) => page.pieces.find(([selector]) => selector === s)[1]);
      if (!a || !b) return;
      const overlap = a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
      check(!overlap, `${name}: ${first} and ${second} overlap`);
    }

    for (const screen of screens) {
      test(screen.name, async () => {
        problems = [];
        await screen.reach(helpers);
        const page = await fits(screen.name, screen.pieces, screen);
        for (const [first, second] of screen.apart ?? []) apart(screen.name, page, first, second);
        for (const problem of await accessibilityProblems(driver)) check(false, `${screen.name}: ${problem}`);
        await screen.checks?.({ ...helpers, screen: screen.name });
        await screen.leave?.(helpers);
        assert.deepEqual(problems, [], problems.join("\n"));
      });
    }
  });
}
