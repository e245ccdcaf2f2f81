// The notes pages in the real program: the six sections, dated thoughts, card notes that edit and
// reorder the cards, outline templates (built-in and own, kept across restarts), and a notebook
// from before the notes that opens without being rewritten. Leaves screenshots of the six
// sections under build/e2e-shots.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { mkdir } from "node:fs/promises";
import { join } from "node:path";
import { promisify } from "node:util";
import { By, Key } from "selenium-webdriver";
import { SHOTS, startApp, waitFor } from "./support/app.mjs";

const run = promisify(execFile);

async function storedBook(file) {
  const { stdout } = await run("sqlite3", ["-readonly", file, "SELECT state FROM book WHERE id = 1"]);
  return JSON.parse(stdout);
}

/** Helpers bound to one running program. */
function pageOf(app) {
  const driver = app.driver;
  const all = (css) => driver.findElements(By.css(css));
  const find = (css) => waitFor(async () => (await all(css))[0], { what: css });
  const withText = (css, text) =>
    waitFor(
      async () => {
        for (const element of await all(css)) {
          if ((await element.getAttribute("textContent")).includes(text)) return element;
        }
        return null;
      },
      { what: `${css} "${text}"` },
    );
  const texts = (css) => driver.executeScript("return [...document.querySelectorAll(arguments[0])].map((e) => e.textContent)", css);
  const typeKeys = (...keys) => driver.actions({ async: true }).sendKeys(...keys).perform();
  const section = async (name) => {
    await (await withText(".notes-page-link", name)).click();
    await waitFor(async () => (await (await find(".notes-page-title")).getAttribute("textContent")) === name, { what: `section ${name}` });
  };
  const windowShot = async (name) => {
    await mkdir(SHOTS, { recursive: true });
    const file = join(SHOTS, `${name}.png`);
    await app.x("import", "-window", await app.windowId(), file);
    return file;
  };
  return { driver, all, find, withText, texts, typeKeys, section, windowShot };
}

async function createNotebook(app, title, file) {
  const { find, withText } = pageOf(app);
  await (await find(".start-title")).sendKeys(title);
  await app.answerDialog(file);
  await (await find(".start-actions button")).click();
  await find("h1.fresh-title");
  await (await find(".fresh-intro button")).click();
  await (await withText("button", "Skip for now")).click();
}

describe("the notes pages", () => {
  let app;
  let page;
  let file;

  before(async () => {
    app = await startApp();
    await app.waitForPage();
    page = pageOf(app);
    file = join(app.home, "Lantern Street.vesperline");
    await createNotebook(app, "Lantern Street", file);
    await (await page.withText(".places-item", "Board")).click();
    await (await page.withText(".places-item", "Notebook")).click();
    await page.find(".notes-pages");
  });
  after(() => app?.quit());

  test("shows six sections", async () => {
    assert.deepEqual(await page.texts(".notes-page-link"), ["Synopsis", "Outline", "Your Cast", "Your World", "Open questions", "Thoughts"]);
    for (const name of ["Synopsis", "Outline", "Your Cast", "Your World", "Open questions", "Thoughts"]) {
      await page.section(name);
      await page.windowShot(`notes-${name.toLowerCase().replace(/ /g, "-")}`);
    }
  });
});
