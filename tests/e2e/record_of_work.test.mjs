// Show Your Work in the real program: a notebook with a few days of history (made through real
// saves with chosen times), the dialog from the File menu, the save dialog, the file written where
// the user chose and handed to the system opener; then the PDF itself, read with poppler's tools.
// Leaves screenshots of the dialog and PNGs of the PDF's pages under build/e2e-shots.
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFile, spawn } from "node:child_process";
import { copyFile, mkdir, readFile, readdir, rm } from "node:fs/promises";
import { existsSync } from "node:fs";
import { join } from "node:path";
import { promisify } from "node:util";
import { By } from "selenium-webdriver";
import { SHOTS, waitFor } from "./support/app.mjs";
import { bookDocument } from "./support/book_document.mjs";
import { focusPanelFitted } from "./support/focus_window.mjs";
import { useSession } from "./support/session.mjs";

const run = promisify(execFile);

// Words of the book that must never reach the record.
const SECRET_WORDS = ["Quillonby", "marmalade", "Zephyrine", "lighthouse", "Ostrava", "heron"];

const NOTE_ID = "7d0c6f7e-3a0e-4a55-9a1e-0b6a3c2f1d11";
const CAST_ID = "1f3b8c2a-9d4e-4f6a-8b7c-2e5d9a1c0b33";

function bookState(step) {
  const state = bookDocument({ wipNumber: 3, workingTitle: "Night Ledger", author: "Ann Author", binderStyle: "claret" });
  if (step >= 1) state.vowlet = "Zephyrine keeps the marmalade lighthouse";
  if (step >= 2) state.story.sentence = "A heron from Ostrava keeps the lighthouse ledger for Quillonby.";
  if (step >= 3) state.cast = [{ id: CAST_ID, name: "Zephyrine Quillonby", role: "keeper", image: null, position: 0 }];
  if (step >= 4) {
    state.notes = [
      {
        id: NOTE_ID,
        createdAt: "2025-03-05T10:00:00.000Z",
        updatedAt: "2025-03-05T10:00:00.000Z",
        kind: "outline",
        title: "Outline",
        body: `<p>${"The heron circles the lighthouse at Ostrava. ".repeat(step >= 5 ? 30 : 4)}</p>`,
        position: 0,
        open: true,
        linkedCardId: null,
      },
    ];
  }
  if (step >= 6) state.story.paragraph = "Marmalade and salt. ".repeat(40);
  return JSON.stringify(state);
}

// Three days of work: Mon Mar 3 (two sittings), Wed Mar 5 (with a paste), Mon Mar 10.
const SAVES = [
  [1, "2025-03-03T09:10:00.000Z", ["vowlet"], 0],
  [2, "2025-03-03T09:25:00.000Z", ["story"], 0],
  [3, "2025-03-03T14:00:00.000Z", ["cast"], 0],
  [4, "2025-03-05T10:00:00.000Z", ["notes"], 0],
  [5, "2025-03-05T10:20:00.000Z", ["notes"], 600],
  [6, "2025-03-10T16:45:00.000Z", ["story"], 0],
];

describe("Show Your Work", () => {
  let app;
  let driver;
  let pages;
  let notebook;
  let record;

  const book = { document: bookState(0), at: "2025-03-03T09:00:00.000Z" };
  useSession({ fakeOpener: true, folder: "Books", file: "Night Ledger.vesperline", book }, async (session) => {
    ({ app, driver, pages, file: notebook } = session);
    await mkdir(join(app.home, "Records"), { recursive: true });
    for (const [step, at, changes, pasted] of SAVES) {
      const request = { state: bookState(step), add_images: {}, remove_images: [], changes, pasted, at };
      assert.deepEqual(await app.invoke("book_save", { path: notebook, request }), { ok: null });
    }
  });

  const find = (css) => waitFor(async () => (await driver.findElements(By.css(css)))[0], { what: css });
  const noticeText = () =>
    driver.executeScript("const n = document.querySelector('.notice'); return n ? n.textContent : null");

  /** File → Show Your Work…, from the keyboard as a user can. */
  async function chooseShowYourWork() {
    await app.key("alt+f");
    for (let i = 0; i < 5; i += 1) await app.x("xdotool", "key", "Down");
    await app.x("xdotool", "key", "Return");
  }

  test("without an open notebook the menu item says to open one first", async () => {
    await chooseShowYourWork();
    await waitFor(async () => (await noticeText()) === "Open a notebook first, then choose Show Your Work again.", {
      what: "the no-book notice",
    });
    assert.equal((await driver.findElements(By.css("[aria-labelledby=show-work-title]"))).length, 0);
  });

  test("the full record is saved where the user chose and handed to the system opener", async () => {
    await pages.openThroughMenu(notebook);
    await find("h1.fresh-title");

    await chooseShowYourWork();
    const dialog = await find("[role=dialog][aria-labelledby=show-work-title]");
    assert.equal(await (await find("#show-work-title")).getAttribute("textContent"), "Show your work");
    await app.windowShot("show-your-work-dialog");
    await (await dialog.findElement(By.css("input[value=full]"))).click();

    const chosen = join(app.home, "Records", "Night Ledger record");
    await app.answerDialog(chosen);
    await (await dialog.findElement(By.css(".button-primary"))).click();
    await waitFor(async () => (await noticeText()) === "Saved and opened your Record of Work", {
      timeout: 60_000,
      what: "the saved notice",
    });

    record = `${chosen}.pdf`;
    assert.ok(existsSync(record), "the PDF is written under the chosen name with .pdf");
    assert.deepEqual(await app.opened(), [record]);
    const request = JSON.parse(await readFile(join(app.testDir, "dialog-request.json"), "utf8"));
    assert.equal(request.kind, "save");
    assert.match(
      request.args.options.defaultPath,
      new RegExp(`^${join(app.home, "Books")}/Night Ledger · Record of Work · [A-Z][a-z]{2} \\d{1,2}, \\d{4}\\.pdf$`),
    );
    assert.deepEqual(request.args.options.filters, [{ name: "PDF", extensions: ["pdf"] }]);
  });

  test("the PDF: US Letter, its title, six embedded fonts, the figures and none of the book's words", async () => {
    assert.ok(record, "the previous test made the record");
    const info = (await run("pdfinfo", ["-f", "1", "-l", "99", record])).stdout;
    assert.match(info, /^Title:\s+Night Ledger · Record of Work · Full$/m);
    assert.match(info, /^Author:\s+Ann Author$/m);
    const pages = Number(/^Pages:\s+(\d+)$/m.exec(info)[1]);
    const sizes = [...info.matchAll(/^Page\s+\d+ size:\s+(.*)$/gm)].map((m) => m[1]);
    assert.equal(sizes.length, pages);
    for (const size of sizes) assert.match(size, /^612 x 792 pts/);

    const fonts = (await run("pdffonts", [record])).stdout.trim().split("\n").slice(2);
    assert.equal(fonts.length, 6);
    for (const family of ["Literata-Regular", "Literata-Italic", "Literata-SemiBold", "CourierPrime-Regular", "CourierPrime-Bold", "SpecialElite-Regular"]) {
      const line = fonts.find((l) => new RegExp(`^[A-Z]{6}\\+${family}\\s`).test(l));
      assert.ok(line, `${family} is in the file`);
      assert.match(line, /\byes\s+yes\s+yes\b/, `${family} is embedded as a subset, with its Unicode map`);
    }

    const text = (await run("pdftotext", ["-layout", record, "-"])).stdout;
    for (const expected of [
      "Record of Work · Full",
      "Night Ledger",
      "by Ann Author",
      "Mar 3, 2025",
      "Mar 10, 2025",
      "Intact",
      "Story in a sentence",
      "First person in the cast",
      "Outline started",
      "March 2025",
      "Mon, Mar 3",
      "Wed, Mar 5",
      "Mon, Mar 10",
    ]) {
      assert.ok(text.includes(expected), `the record shows ${expected}`);
    }
    // Started, last worked on, days worked and writing sessions, in one row of figures.
    assert.match(text, /^\s*Mar 3, 2025\s+Mar 10, 2025\s+3\s+4\s*$/m);
    for (const word of SECRET_WORDS) assert.ok(!text.toLowerCase().includes(word.toLowerCase()), `${word} stays out`);
  });

  test("every page renders without a warning", async () => {
    assert.ok(record, "the previous test made the record");
    const prefix = join(app.root, "page");
    const { stderr } = await run("pdftoppm", ["-r", "72", "-png", record, prefix]);
    assert.equal(stderr, "");
    const rendered = (await readdir(app.root)).filter((f) => f.startsWith("page") && f.endsWith(".png")).sort();
    const pages = Number(/^Pages:\s+(\d+)$/m.exec((await run("pdfinfo", [record])).stdout)[1]);
    assert.equal(rendered.length, pages);
    for (const file of rendered) await copyFile(join(app.root, file), join(SHOTS, `record-of-work-${file}`));
  });

  test("cancelling the save dialog writes nothing and says nothing", async () => {
    // The notice of the save before goes by itself after a moment; this run starts without it.
    await waitFor(async () => (await noticeText()) === null, { what: "the saved notice to go" });
    await rm(join(app.testDir, "dialog-request.json"), { force: true });
    await chooseShowYourWork();
    const dialog = await find("[role=dialog][aria-labelledby=show-work-title]");
    await (await dialog.findElement(By.css(".button-primary"))).click();
    await waitFor(async () => existsSync(join(app.testDir, "dialog-request.json")), { timeout: 60_000, what: "the save dialog" });
    await waitFor(async () => !(await driver.executeScript("return document.documentElement.hasAttribute('data-busy')")), {
      what: "the run to end",
    });
    assert.equal(await noticeText(), null);
    assert.deepEqual(await app.opened(), [record]);
    assert.deepEqual(await readdir(join(app.home, "Records")), ["Night Ledger record.pdf"]);
  });

  test("with nothing to open the PDF, it is still saved, the notice says where in plain words, and goes with the notebook", async () => {
    await app.openerExits(3);
    const chosen = join(app.home, "Records", "Unopened record");
    await app.answerDialog(chosen);
    await chooseShowYourWork();
    const dialog = await find("[role=dialog][aria-labelledby=show-work-title]");
    await (await dialog.findElement(By.css(".button-primary"))).click();
    const saved = `${chosen}.pdf`;
    const expected = `Saved your Record of Work as ${saved}. No program on this computer could open the PDF.`;
    const message = () =>
      driver.executeScript("const n = document.querySelector('.notice .notice-text'); return n ? n.textContent : null");
    await waitFor(async () => (await message()) === expected, { timeout: 60_000, what: "the saved-but-not-opened notice" });
    assert.ok(existsSync(saved), "the PDF is written");
    assert.deepEqual(await app.opened(), [record, saved]);
    // The notice stays while the notebook is open, and not onto the start screen.
    await new Promise((r) => setTimeout(r, 2_000));
    assert.equal(await message(), expected);
    await app.key("ctrl+shift+o");
    await find(".start-title");
    assert.equal(await noticeText(), null);
  });

  test("on a laptop's screen and in the focus window, its notice keeps clear of the buttons pressed next and inside the window", async () => {
    await app.openerExits(3);
    await pages.openThroughMenu(notebook);
    await find("h1.fresh-title");
    const window = (command, value) => app.invoke(`plugin:window|${command}`, { label: "main", value });
    await window("set_size", { width: 1366, height: 680, logical: true });
    await waitFor(async () => (await driver.executeScript("return innerWidth")) === 1366, { what: "the page at 1366 wide" });
    await (await find('button[aria-label="Open Notebook"]')).click();
    await find(".inside-nav");
    const chosen = join(app.home, "Records", "A record with a long name that nothing on this computer opens.pdf");
    await app.answerDialog(chosen);
    await chooseShowYourWork();
    await (await (await find("[role=dialog][aria-labelledby=show-work-title]")).findElement(By.css(".button-primary"))).click();
    await waitFor(async () => ((await noticeText()) ?? "").startsWith("Saved your Record of Work"), { timeout: 60_000, what: "the notice" });

    /** What the notice covers of `controls`, and how far it runs past the window's edges. */
    const covered = (controls) =>
      driver.executeScript(
        `const notice = document.querySelector(".notice").getBoundingClientRect();
         const over = [...document.querySelectorAll(arguments[0])].filter((control) => {
           const box = control.getBoundingClientRect();
           return box.width > 0 && box.right > notice.left && box.left < notice.right && box.bottom > notice.top && box.top < notice.bottom;
         }).map((control) => control.textContent.trim() || control.getAttribute("aria-label"));
         const out = [notice.left < 0, notice.top < 0, notice.right > innerWidth, notice.bottom > innerHeight];
         return { over, out: out.some(Boolean), notice: [notice.left, notice.top, notice.right, notice.bottom], window: [innerWidth, innerHeight] };`,
        controls,
      );
    const clear = (controls, what) =>
      waitFor(async () => {
        const seen = await covered(controls);
        return seen.over.length === 0 && !seen.out;
      }, { what }).catch(async (error) => assert.fail(`${error.message}: ${JSON.stringify(await covered(controls))}`));
    await clear(".inside-nav button", "the notice clear of the page's back and forward buttons");
    await app.screenshot("notice-laptop-inside-pages");

    // A click is tried again while something covers the button.
    const press = (css) => waitFor(async () => (await (await find(css)).click(), true), { what: `a click on ${css}` });
    // The focus window first fits what it shows and then grows by the room the notice asks for
    // there; meanwhile the notice lies over the timer for a moment. The timer is pressed once the
    // window has fitted the panel and the notice is clear of the timer.
    const timer = 'button[aria-label="20:00 left. Change the timer"]';
    await press('button[aria-label="Focus"]');
    await find(".focus-window");
    await focusPanelFitted(driver);
    await clear(timer, "the notice clear of the timer");
    await press(timer);
    await find(".focus-picker");
    await clear(".focus-picker button, .focus-picker input", "the notice clear of the timer picker and inside the focus window");
    await app.screenshot("notice-focus-window-picker");
    await press('button[aria-label="Back to the full Notebook"]');
    await find(".inside-nav");
    await app.openerExits(0);
  });

  test("after a save that failed, the record is made from the history as it stands, and the save's error stays", async () => {
    await app.openerExits(0);
    await pages.openThroughMenu(notebook);
    await find("h1.fresh-title");
    // Another program holds the notebook's write lock: the page's saves fail once the host has
    // waited for it, while reading the history goes on.
    const holder = spawn("sqlite3", [notebook], { stdio: ["pipe", "pipe", "inherit"] });
    let held = "";
    holder.stdout.on("data", (chunk) => (held += chunk));
    holder.stdin.write("BEGIN IMMEDIATE;\nSELECT 'held';\n");
    try {
      await waitFor(async () => held.includes("held"), { what: "the write lock" });
      await pages.retitle("Night Ledger Revised");
      const saveFailed = async () => ((await noticeText()) ?? "").startsWith("Couldn't save: ");
      await waitFor(saveFailed, { timeout: 30_000, what: "the failed save's notice" });

      const chosen = join(app.home, "Records", "After a failed save.pdf");
      await app.answerDialog(chosen);
      await chooseShowYourWork();
      const dialog = await find("[role=dialog][aria-labelledby=show-work-title]");
      await (await dialog.findElement(By.css(".button-primary"))).click();
      await waitFor(async () => (await app.opened()).includes(chosen), { timeout: 60_000, what: "the record to be opened" });
      await waitFor(async () => !(await driver.executeScript("return document.documentElement.hasAttribute('data-busy')")), {
        what: "the run to end",
      });
      assert.ok(await saveFailed(), "the failed save's notice still shows");
      const text = (await run("pdftotext", ["-layout", chosen, "-"])).stdout;
      assert.match(text, /^\s*Mar 3, 2025\s+Mar 10, 2025\s+3\s+4\s*$/m, "the history as it stands");

      // A record that nothing opens: its notice takes the line, the failed save's stays in sight.
      await app.openerExits(3);
      const unopened = join(app.home, "Records", "Unopened after a failed save.pdf");
      await app.answerDialog(unopened);
      await chooseShowYourWork();
      await (await (await find("[role=dialog][aria-labelledby=show-work-title]")).findElement(By.css(".button-primary"))).click();
      const lines = () =>
        driver.executeScript(
          "return [...document.querySelectorAll('.notice .notice-text, .notice .notice-standing')].map((line) => line.textContent)",
        );
      const shown = await waitFor(async () => ((await lines())[0] ?? "").startsWith("Saved your Record of Work") && (await lines()), {
        timeout: 60_000,
        what: "the record's notice",
      });
      assert.deepEqual(shown, [`Saved your Record of Work as ${unopened}. No program on this computer could open the PDF.`, "Couldn't save: database is locked"]);
      await app.openerExits(0);
    } finally {
      holder.stdin.end("ROLLBACK;\n");
      await new Promise((resolve) => holder.once("close", resolve));
    }
  });
});
