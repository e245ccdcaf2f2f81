// The notice line in the real program on a laptop's screen (a 1366 × 768 screen, the page at
// 1366 × 680): a notice shows the moment its event happens, in sight, beside a failed save's
// notice; and in the focus window a notice with a long path wraps inside its box.
// Leaves screenshots under build/e2e-shots (notice-line-*.png).
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFile, spawn } from "node:child_process";
import { mkdir } from "node:fs/promises";
import { join } from "node:path";
import { promisify } from "node:util";
import { By } from "selenium-webdriver";
import { waitFor } from "./support/app.mjs";
import { bookDocument } from "./support/book_document.mjs";
import { focusPanelFitted } from "./support/focus_window.mjs";
import { useSession } from "./support/session.mjs";

const run = promisify(execFile);
// A folder for the records whose name is one long word: the notice's path has no space to wrap at.
const FOLDER = "RecordsOfTheNightLedgerKeptForThePublisherAndTheAgent";

describe("the notice line on a laptop's screen", () => {
  let app;
  let driver;
  let pages;
  let folder;
  let notebook;
  const book = { document: JSON.stringify(bookDocument({ workingTitle: "Night Ledger", author: "Ann Author" })), at: "2025-03-03T09:00:00.000Z" };
  useSession({ screen: "1366x768", fakeOpener: true, folder: "Books", file: "Night Ledger.vesperline", book }, async (session) => {
    ({ app, driver, pages, folder, file: notebook } = session);
    session.atEnd(() => run("chattr", ["-i", folder]).catch(() => undefined));
    await mkdir(join(app.home, "Records", FOLDER), { recursive: true });
  });

  const find = (css) => waitFor(async () => (await driver.findElements(By.css(css)))[0], { what: css });

  /**
   * The notice's lines, and whether it shows: inside the window, and on top where it lies (the
   * element at each of its corners, a few pixels in, is the notice or inside it).
   */
  const notice = () =>
    driver.executeScript(
      `const notice = document.querySelector(".notice");
       if (!notice) return { lines: [], inSight: false };
       const box = notice.getBoundingClientRect();
       const inside = box.left >= 0 && box.top >= 0 && box.right <= innerWidth && box.bottom <= innerHeight && box.width > 0;
       const corners = [[box.left + 4, box.top + 4], [box.right - 4, box.top + 4], [box.left + 4, box.bottom - 4], [box.right - 4, box.bottom - 4]];
       const onTop = corners.every(([x, y]) => notice.contains(document.elementFromPoint(x, y)));
       const lines = [...notice.querySelectorAll(".notice-text, .notice-standing")].map((line) => line.textContent);
       return { lines, inSight: inside && onTop && getComputedStyle(notice).visibility === "visible" };`,
    );

  /** File → Show Your Work…, from the keyboard as a user can, saving the record as `file`. */
  async function showYourWork(file) {
    await app.answerDialog(file);
    await app.key("alt+f");
    for (let i = 0; i < 5; i += 1) await app.x("xdotool", "key", "Down");
    await app.x("xdotool", "key", "Return");
    await (await (await find("[role=dialog][aria-labelledby=show-work-title]")).findElement(By.css(".button-primary"))).click();
  }

  /** The page at 1366 × 680 (a 1366 × 768 work area less the title and menu bars) inside the notebook. */
  async function laptopInside() {
    if ((await driver.findElements(By.css(".inside-nav"))).length > 0) return;
    await pages.openThroughMenu(notebook);
    await find("h1.fresh-title");
    await app.pageOfSize(1366, 680);
    await (await find('button[aria-label="Open Notebook"]')).click();
    await find(".inside-nav");
  }

  /** Another program holds the notebook's write lock until the answer's `end()`. */
  async function holdWriteLock() {
    const holder = spawn("sqlite3", [notebook], { stdio: ["pipe", "pipe", "inherit"] });
    let held = "";
    holder.stdout.on("data", (chunk) => (held += chunk));
    holder.stdin.write("BEGIN IMMEDIATE;\nSELECT 'held';\n");
    await waitFor(async () => held.includes("held"), { what: "the write lock" });
    return {
      end: async () => {
        holder.stdin.end("ROLLBACK;\n");
        await new Promise((resolve) => holder.once("close", resolve));
      },
    };
  }

  // Each way a save fails: how to make it fail, and how to end that (the answer's `end`).
  const FAILURES = [
    ["the notebook's folder cannot be written", async () => (await run("chattr", ["+i", folder]), { end: () => run("chattr", ["-i", folder]) })],
    ["another program holds the notebook's write lock", holdWriteLock],
  ];

  for (const [cause, makeSavesFail] of FAILURES) {
    test(`while saves fail (${cause}), a record's notice shows at once, in sight, with the failed save's under it`, async () => {
      await laptopInside();
      const field = await find(".story-step textarea, .story-step input");
      const failing = await makeSavesFail();
      try {
        await field.click();
        await field.sendKeys(" A heron keeps the ledger");
        const failed = await waitFor(async () => ((await notice()).lines[0] ?? "").startsWith("Couldn't save: ") && (await notice()).lines[0], {
          timeout: 30_000,
          what: "the failed save's notice",
        });
        await field.sendKeys(" of the lighthouse");
        await app.openerExits(3);
        const record = join(app.home, "Records", FOLDER, `Record while ${cause}.pdf`);
        await showYourWork(record);
        const expected = [`Saved your Record of Work as ${record}. No program on this computer could open the PDF.`, failed];
        const seen = await waitFor(
          async () => {
            const now = await notice();
            return now.lines[0] === expected[0] && now;
          },
          { timeout: 60_000, what: "the record's notice" },
        );
        assert.deepEqual(seen.lines, expected);
        await waitFor(async () => (await notice()).inSight, { what: "the record's notice in sight" }).catch(async (error) =>
          assert.fail(`${error.message}: ${JSON.stringify(await notice())}`),
        );
        await app.screenshot(`notice-line-laptop-${cause.split(" ").slice(-2).join("-")}`);
      } finally {
        await failing.end();
        await app.openerExits(0);
      }
      // A save that goes through takes the failed save's line away; the record's notice is dismissed.
      await field.sendKeys(".");
      await waitFor(async () => (await notice()).lines.length === 1, { timeout: 30_000, what: "a save to go through" });
      await (await find(".notice-dismiss")).click();
      await waitFor(async () => (await notice()).lines.length === 0, { what: "the notice to go" });
    });
  }

  test("in the focus window, a notice's long path wraps inside its box, clear of its × button", async () => {
    await laptopInside();
    await app.openerExits(3);
    const record = join(app.home, "Records", FOLDER, "Record.pdf");
    await showYourWork(record);
    await waitFor(async () => (await notice()).lines[0]?.startsWith(`Saved your Record of Work as ${record}`), {
      timeout: 60_000,
      what: "the record's notice",
    });
    await app.openerExits(0);
    await pages.press("Focus");
    await find(".focus-window");
    await focusPanelFitted(driver);
    const fit = () =>
      driver.executeScript(
        `const notice = document.querySelector(".notice");
         const text = notice.querySelector(".notice-text");
         const lines = text.getBoundingClientRect();
         const dismiss = notice.querySelector(".notice-dismiss").getBoundingClientRect();
         const box = notice.getBoundingClientRect();
         return { overflows: text.scrollWidth > text.clientWidth || lines.right > dismiss.left || lines.left < box.left,
                  outside: box.left < 0 || box.right > innerWidth, text: [lines.left, lines.right], dismiss: dismiss.left, notice: [box.left, box.right] };`,
      );
    await waitFor(async () => {
      const seen = await fit();
      return !seen.overflows && !seen.outside;
    }, { what: "the notice's path wrapped inside its box" }).catch(async (error) => assert.fail(`${error.message}: ${JSON.stringify(await fit())}`));
    await app.screenshot("notice-line-focus-window-long-path");
    await pages.press("Back to the full Notebook");
    await find(".inside-nav");
  });
});
