// Helpers for tests that work with notebooks through the page: reading (or overwriting) a notebook
// file's stored book, waiting for the start screen or a cover, and making a notebook from the start
// screen.
import { execFile } from "node:child_process";
import { join } from "node:path";
import { promisify } from "node:util";
import { By } from "selenium-webdriver";
import { waitFor } from "./app.mjs";

const run = promisify(execFile);

/** What the SQLite shell prints for `sql` on a notebook file opened read-only, trimmed. */
export async function sqlite(file, sql) {
  return (await run("sqlite3", ["-readonly", file, sql])).stdout.trim();
}

/** The stored book document of a notebook file, read with the SQLite shell. */
export async function storedBook(file) {
  return JSON.parse(await sqlite(file, "SELECT state FROM book WHERE id = 1"));
}

/** Writes `book` over the stored book document of a notebook file, behind the program's back. */
export async function storeBook(file, book) {
  await run("sqlite3", [file, `UPDATE book SET state = '${JSON.stringify(book).replaceAll("'", "''")}' WHERE id = 1`]);
}

/** The page helpers of one running program. */
export function notebookPage(app) {
  const driver = app.driver;
  const find = (css) => waitFor(async () => (await driver.findElements(By.css(css)))[0], { what: css });
  /** The first element matching `css` whose text holds `label`, once there is one. */
  const withText = (css, label) =>
    waitFor(
      async () => {
        for (const element of await driver.findElements(By.css(css))) {
          if ((await element.getAttribute("textContent")).includes(label)) return element;
        }
        return null;
      },
      { what: `${css} "${label}"` },
    );
  const quoted = (text) => (text.includes("'") ? `"${text}"` : `'${text}'`);
  /** A button by its visible label or its accessible name, once it shows. */
  const button = (label) =>
    waitFor(
      async () => (await driver.findElements(By.xpath(`//button[normalize-space(.)=${quoted(label)} or @aria-label=${quoted(label)}]`)))[0],
      { what: `the button ${label}` },
    );
  const press = async (label) => (await button(label)).click();
  /** Waits until nothing matches `css` (a dialog or pop-up closed). */
  const gone = (css) => waitFor(async () => (await driver.findElements(By.css(css))).length === 0, { what: `${css} to go` });
  /** The text of each element matching `css`. */
  const texts = (css) => driver.executeScript("return [...document.querySelectorAll(arguments[0])].map((e) => e.textContent)", css);
  // textContent, not getText: the driver reads a line cut with an ellipsis as empty.
  const text = async (css) => (await find(css)).getAttribute("textContent");
  const coverTitle = () => text("h1.fresh-title");
  const waitForCover = (title) =>
    waitFor(async () => (await driver.findElements(By.css("h1.fresh-title")))[0] && (await coverTitle()) === title, {
      what: `the cover of ${title}`,
    });
  const waitForStart = () => find(".start-title");

  /** Fills the start screen's form (style: index of the swatch) and makes the notebook at `file`;
   *  an author or style not given is left as the form has it. */
  async function createNotebook(title, author, style, file) {
    await waitForStart();
    await (await find(".start-title")).sendKeys(title);
    if (author !== undefined) {
      const authorField = await find(".start-author");
      await authorField.clear();
      await authorField.sendKeys(author);
    }
    if (style !== undefined) await (await find(`.start-style[role=radio]:nth-child(${style + 1})`)).click();
    await app.answerDialog(file);
    await (await find(".start-actions button")).click();
    await waitForCover(title);
  }

  /** Types a new title into the cover's title editor. */
  async function retitle(title) {
    await driver.actions({ async: true }).doubleClick(await find("h1.fresh-title")).perform();
    const input = await find("input.fresh-title-input");
    await input.sendKeys("\uE009a\uE009", `${title}\uE007`);
    await waitForCover(title);
  }

  /** Opens the notebook at `file` through File → Open, answering its dialog with the file. */
  async function openThroughMenu(file) {
    await app.answerDialog(file);
    await app.key("ctrl+o");
  }

  /** Goes by the board to the notebook's notes (from the board the notebook opens at its notes). */
  async function notesByBoard() {
    await (await withText(".places-item", "Board")).click();
    await (await withText(".places-item", "Notebook")).click();
  }

  /** From a new notebook's cover: opens the notebook, skips the vowlet, and goes to the notes. */
  async function openNotes() {
    await (await find(".fresh-intro .button-primary")).click();
    await (await withText("button", "Skip for now")).click();
    await notesByBoard();
  }

  return { find, withText, button, press, gone, texts, text, coverTitle, waitForCover, waitForStart, createNotebook, retitle, openThroughMenu, notesByBoard, openNotes };
}

/**
 * Makes the notebook `name` in the home folder from the start screen, opens its story and focuses
 * the first step; answers the notebook's file.
 */
export async function openStory(app, name) {
  const page = notebookPage(app);
  const file = join(app.home, `${name}.vesperline`);
  await page.createNotebook(name, "Ann", 0, file);
  await page.press("Open the Notebook");
  await page.press("Skip for now");
  await (await page.find("#story-step")).click();
  await waitFor(() => app.driver.executeScript("return document.activeElement?.id === 'story-step'"), {
    what: "the story's first step to have the focus",
  });
  return file;
}
