// Two copies of the program and one notebook: a notebook is open in at most one copy at a time.
// The second copy that opens it is told so and stays where it was; the notebook is free again
// once the first copy goes back to its start screen, or crashes.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { join } from "node:path";
import { promisify } from "node:util";
import { By } from "selenium-webdriver";
import { PROGRAM, waitFor } from "./support/app.mjs";
import { storedBook } from "./support/notebook.mjs";
import { startSession } from "./support/session.mjs";

const run = promisify(execFile);
const REFUSED = "Couldn't open that book: This notebook is open in another VESPERLINE window.";

describe("two copies of the program and one notebook", () => {
  let first, second, book;
  let firstPage, secondPage;

  before(async () => {
    [{ app: first, pages: firstPage }, { app: second, pages: secondPage }] = await Promise.all([startSession(), startSession()]);
    book = join(first.home, "Shared.vesperline");
  });
  after(async () => {
    await Promise.all([first?.quit(), second?.quit()]);
  });

  /** The error notice's text, once it shows. */
  const refusal = async (page) => (await page.find(".notice[role=alert] .notice-text")).getAttribute("textContent");

  async function dismiss(app, page) {
    await (await page.find(".notice-dismiss")).click();
    await waitFor(async () => (await app.driver.findElements(By.css(".notice"))).length === 0, { what: "the notice to go" });
  }

  test("the second copy that opens the notebook is told so and does not open it", async () => {
    await firstPage.createNotebook("Shared", "Ann Author", 0, book);
    await secondPage.waitForStart();
    await secondPage.openThroughMenu(book);
    assert.equal(await refusal(secondPage), REFUSED);
    assert.equal((await second.driver.findElements(By.css(".start-title"))).length, 1, "the start screen stays");

    // The copy that has it open goes on writing into it.
    await firstPage.retitle("Shared II");
    await waitFor(async () => (await storedBook(book)).workingTitle === "Shared II", { what: "the first copy's save" });
    await dismiss(second, secondPage);
  });

  test("once the first copy is back at its start screen the second opens it, and the first is refused", async () => {
    await first.key("ctrl+shift+o");
    await firstPage.waitForStart();
    await secondPage.openThroughMenu(book);
    await secondPage.waitForCover("Shared II");

    await firstPage.openThroughMenu(book);
    assert.equal(await refusal(firstPage), REFUSED);
    await dismiss(first, firstPage);
  });

  test("a copy that crashed leaves the notebook free to open", async () => {
    const { stdout } = await run("pgrep", ["-g", String(second.driverGroup), "-f", PROGRAM]);
    for (const pid of stdout.trim().split("\n")) process.kill(Number(pid), "SIGKILL");
    await waitFor(async () => !(await second.programRunning()), { what: "the second copy to end" });

    await firstPage.openThroughMenu(book);
    await firstPage.waitForCover("Shared II");
  });
});
