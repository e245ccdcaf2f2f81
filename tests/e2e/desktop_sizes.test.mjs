// Every screen on a laptop's screen and on a large one: the page at 1366 × 680 (a 1366 × 768 work
// area less the title and menu bars) and at 1920 × 992. Each screen must fit the page without a
// page scroll bar, below the top bar and uncut, drawn as one piece in the proportions it has where
// there is room. Leaves a screenshot of every screen at both sizes under build/e2e-shots
// (size-WIDTHxHEIGHT-screen.png).
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { mkdir } from "node:fs/promises";
import { join } from "node:path";
import { promisify } from "node:util";
import { By } from "selenium-webdriver";
import { SHOTS, startApp, waitFor } from "./support/app.mjs";
import { pageOffset } from "./support/desktop.mjs";
import { notebookPage } from "./support/notebook.mjs";

const run = promisify(execFile);

// What the page must show of each screen: its main pieces, whole and inside the page.
const SCREENS = {
  start: [".start-new", ".start-recent", ".start-byline"],
  cover: [".fresh-notebook", ".fresh-intro"],
  vowlet: [".vowlet-card"],
  story: [".inside-notebook", ".inside-tabs", ".inside-next"],
  cast: [".inside-notebook", ".inside-tabs", ".inside-next", ".card-add"],
  world: [".inside-notebook", ".inside-tabs", ".inside-next"],
  mood: [".inside-notebook", ".inside-tabs", ".inside-next", ".mood-mix"],
  notes: [".inside-notebook", ".inside-tabs", ".inside-next"],
  board: [".board", ".board-strip"],
};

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

for (const [width, height] of [
  [1366, 680],
  [1920, 992],
]) {
  const size = `${width}x${height}`;
  describe(`every screen on a page of ${width} × ${height}`, () => {
    let app;
    let driver;
    let pages;
    let picture;

    before(async () => {
      app = await startApp({ screen: `${width}x${height + 88}` });
      await app.waitForPage();
      driver = app.driver;
      pages = notebookPage(app);
      const window = (command, value) => app.invoke(`plugin:window|${command}`, { label: "main", value });
      await window("set_min_size", null);
      await window("set_size", { width, height, logical: true });
      await waitFor(
        async () => JSON.stringify(await driver.executeScript("return [innerWidth, innerHeight]")) === JSON.stringify([width, height]),
        { what: `the page at ${width} × ${height}` },
      );
      picture = join(app.home, "harbour.png");
      await run("convert", ["-size", "640x420", "gradient:#234a7a-#c9a227", picture]);
    });
    after(() => app?.quit());

    const quoted = (text) => (text.includes("'") ? `"${text}"` : `'${text}'`);
    const press = async (label) =>
      (
        await waitFor(
          async () =>
            (await driver.findElements(By.xpath(`//button[normalize-space(.)=${quoted(label)} or @aria-label=${quoted(label)}]`)))[0],
          { what: `the button ${label}` },
        )
      ).click();

    async function shot(name) {
      await mkdir(SHOTS, { recursive: true });
      // Transitions and web fonts settle before the picture is taken.
      await driver.executeAsyncScript("const done = arguments[0]; document.fonts.ready.then(() => setTimeout(done, 400));");
      const file = join(SHOTS, `size-${size}-${name}.png`);
      await app.x("import", "-window", await app.windowId(), file);
      return file;
    }

    /** The leather shows its grain wherever the screen shows leather. */
    async function grainy(name, file) {
      // The window's picture holds the menu bar above the page.
      const above = Number(await app.x("identify", "-format", "%h", file)) - height;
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
           scrollWidth: page.scrollWidth, scrollHeight: page.scrollHeight, width: innerWidth, height: innerHeight,
           topbar: box(document.querySelector(".topbar")),
           pieces: arguments[0].map((s) => [s, box(document.querySelector(s))]),
         };`,
        selectors,
      );

    // What a screen got wrong; each test checks its screens and then that nothing is written here.
    let problems = [];
    const check = (ok, text) => {
      if (!ok) problems.push(text);
    };
    const noProblems = () => {
      const found = problems;
      problems = [];
      assert.deepEqual(found, [], found.join("\n"));
    };

    /**
     * The screen fits the page: no scroll bar, every piece whole, below the top bar (unless it is
     * drawn over the whole page, as a dialog is), unsquashed. Writes down what is wrong.
     */
    async function fits(name, selectors = SCREENS[name], { over = false } = {}) {
      await grainy(name, await shot(name));
      const page = await measure(selectors);
      check(page.scrollHeight <= page.height, `${name}: the page scrolls down (${page.scrollHeight} > ${page.height})`);
      check(page.scrollWidth <= page.width, `${name}: the page scrolls sideways (${page.scrollWidth} > ${page.width})`);
      for (const [selector, box] of page.pieces) {
        check(box, `${name}: ${selector} is not shown`);
        if (!box) continue;
        const where = `${name}: ${selector} (${Math.round(box.left)}, ${Math.round(box.top)})–(${Math.round(box.right)}, ${Math.round(box.bottom)})`;
        if (page.topbar && !over) check(box.top >= page.topbar.bottom - 0.5, `${where} reaches into the top bar (bottom ${page.topbar.bottom})`);
        check(box.top >= -0.5 && box.left >= -0.5, `${where} is cut at the top or left`);
        check(box.bottom <= page.height + 0.5, `${where} is cut at the bottom`);
        check(box.right <= page.width + 0.5, `${where} is cut at the right`);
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

    test("the start screen, the cover and the vowlet screen", async () => {
      await pages.createNotebook("Night Train", "Ann Author", 1, join(app.home, "Night Train.vesperline"));
      await app.key("ctrl+shift+o");
      await pages.waitForStart();
      await pages.find(".start-recent-item");
      apart("start", await fits("start"), ".start-new", ".start-recent");
      await (await pages.find(".start-recent-item")).click();
      await pages.waitForCover("Night Train");
      apart("cover", await fits("cover"), ".fresh-notebook", ".fresh-intro");
      await press("Open the Notebook");
      await pages.find(".vowlet-card");
      await fits("vowlet");
      await press("Simplify.");
      await press("Set my vowlet");
      noProblems();
    });

    test("the five pages of the notebook", async () => {
      await pages.find(".story-screen");
      await fits("story");
      await press("CAST");
      await press("add someone");
      await (await pages.find(".cast-name")).sendKeys("Ann");
      await (await pages.find(".cast-photo input[type=file], .cast-detail input[type=file]")).sendKeys(picture);
      await pages.find(".cast-photo img");
      await fits("cast");
      await press("WORLD");
      await press("add a place");
      await (await pages.find(".cast-name")).sendKeys("Harbour");
      await fits("world");
      await press("MOOD");
      const picker = await pages.find(".mood-board input[type=file]");
      await picker.sendKeys(Array(6).fill(picture).join("\n"));
      await waitFor(async () => (await driver.findElements(By.css(".mood-tile img"))).length === 6, { what: "six pictures" });
      await fits("mood");
      await (await pages.find(".mood-tile")).click();
      await pages.find(".mood-viewer img");
      await fits("picture-viewer", [".mood-viewer-frame", ".mood-viewer-close"], { over: true });
      await press("Close");
      await press("NOTES");
      await pages.find(".note-text");
      await fits("notes");
      // In the notebook as drawn (scaled or not), the grip shows beside the paragraph under the pointer.
      await driver.executeScript(
        "document.querySelector('.note-text').editor.commands.setContent('<p>First line</p><p>Second line</p><p>Third line</p>', { emitUpdate: true })",
      );
      const offset = await pageOffset(app);
      const box = (element) => driver.executeScript("const r = arguments[0].getBoundingClientRect(); return { left: r.left, top: r.top, bottom: r.bottom };", element);
      const line = await box((await driver.findElements(By.css(".note-text p")))[1]);
      const at = { x: Math.round(offset.x + line.left + 2), y: Math.round(offset.y + (line.top + line.bottom) / 2) };
      await app.x("xdotool", "mousemove", "--sync", String(at.x - 1), String(at.y));
      await app.x("xdotool", "mousemove", "--sync", String(at.x), String(at.y));
      const grip = await box(await pages.find(".block-grip"));
      const middle = (grip.top + grip.bottom) / 2;
      check(middle > line.top && middle < line.bottom && grip.left < line.left, `notes: the grip (${JSON.stringify(grip)}) is not beside the line (${JSON.stringify(line)})`);
      noProblems();
    });

    test("the board and the dialogs over it", async () => {
      await press("Board");
      await pages.find(".board");
      await fits("board");
      await driver.executeScript("window.__VESPERLINE__.emit('menu', 'send-feedback')");
      await pages.find(".feedback[role=dialog]");
      await fits("feedback", [".feedback"], { over: true });
      await press("Close");
      await driver.executeScript("window.__VESPERLINE__.emit('menu', 'show-your-work')");
      await pages.find(".show-work[role=dialog]");
      await fits("show-your-work", [".show-work", ".show-work button.button-primary"], { over: true });
      noProblems();
    });
  });
}
