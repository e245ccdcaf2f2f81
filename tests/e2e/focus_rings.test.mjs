// The focus rings of the notebook's side tabs and of a cast photo in each of the four styles, on a
// laptop's page and on a large screen's: each, reached with Tab, shows a ring that stands out at
// 3:1 from the ground around it on every side (see support/focus_ring.mjs). One session a size;
// the styles are switched through the menu in it.
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { join } from "node:path";
import { promisify } from "node:util";
import { By } from "selenium-webdriver";
import { waitFor } from "./support/app.mjs";
import { bookCard, bookDocument } from "./support/book_document.mjs";
import { pictureWithoutFocus, sidesWithoutRing } from "./support/focus_ring.mjs";
import { useSession } from "./support/session.mjs";

const run = promisify(execFile);

// The styles: [menu id's style, the name the writer picks].
const STYLES = [
  ["notebook", "Black"],
  ["oxblood", "Oxblood"],
  ["claret", "Claret"],
  ["forest", "Forest"],
];

const TABS = ["STORY", "CAST", "WORLD", "MOOD", "NOTES"];

const MADE_AT = "2026-01-02T10:00:00.000Z";
const ANN = "c0a1f3e2-1b2c-4d5e-8f90-a1b2c3d4e5f6";
const BOOK = bookDocument({
  workingTitle: "Night Train",
  author: "Ann Author",
  vowlet: "Simplify.",
  story: { sentence: "A night train that never arrives.", twoSentences: "", paragraph: "", firstLine: "" },
  storyStep: 1,
  cast: [bookCard(ANN, "Ann", MADE_AT, { playedBy: "", wantsMost: "", internalConflict: "", externalConflict: "" })],
  selectedCastId: ANN,
});

/**
 * The rings of the side tabs and of the cast photo, in each style, on a page of `width` ×
 * `height` (the work area of a screen less the title and menu bars), in one session on a screen
 * 88 pixels taller.
 */
function ringsInEveryStyle(width, height) {
  describe(`focus rings in every style on a page of ${width} × ${height}`, () => {
    let app;
    let driver;

    useSession(
      { screen: `${width}x${height + 88}`, folder: "Books", file: "Night Train.vesperline", book: { document: JSON.stringify(BOOK), at: MADE_AT } },
      async (session) => {
        ({ app, driver } = session);
        const { pages } = session;
        await app.pageOfSize(width, height);
        // The pointer rests outside the window (below it): no hover in the pictures.
        await app.pointTo(5, height + 80);
        await pages.openThroughMenu(session.file);
        await pages.waitForCover("Night Train");
        await (await pages.withText(".places-item", "Notebook")).click();
        await (await pages.withText(".inside-tab", "CAST")).click();
        const picture = join(app.home, "ann.png");
        await run("convert", ["-size", "480x620", "gradient:#6d5a4a-#c9b29a", picture]);
        await (await pages.find(".cast-photo input[type=file], .cast-detail input[type=file]")).sendKeys(picture);
        await pages.find(".cast-photo img");
      },
    );

    for (const [style, name] of STYLES) {
      test(`${name}: each side tab and the cast photo`, async () => {
        await driver.executeScript("window.__VESPERLINE__.emit('menu', arguments[0])", `look-${style}`);
        await waitFor(() => driver.executeScript("return (document.documentElement.dataset.notebook ?? 'notebook') === arguments[0]", style), {
          what: `the ${name} style`,
        });
        const tabs = await driver.findElements(By.css(".inside-tab"));
        const controls = [...tabs.map((tab, index) => [`the ${TABS[index]} tab`, tab]), ["the cast photo", await driver.findElement(By.css(".cast-photo"))]];
        // Focus on one of them changes nothing around the others: one picture without it serves all.
        const without = await pictureWithoutFocus(app, tabs[0]);
        const problems = [];
        for (const [control, element] of controls) {
          const missing = await sidesWithoutRing(app, element, `${width}-${style}-${control.replaceAll(" ", "-")}`, { without });
          if (missing.length > 0) problems.push(`${control} shows no ring along ${missing.join(", ")}`);
        }
        assert.deepEqual(problems, [], `${name}:\n${problems.join("\n")}`);
      });
    }
  });
}

// A laptop's 1366 × 768 work area, where the notebook is drawn smaller, and a large screen's
// 1920 × 1080, where it is drawn at its full size.
ringsInEveryStyle(1366, 680);
ringsInEveryStyle(1920, 992);
