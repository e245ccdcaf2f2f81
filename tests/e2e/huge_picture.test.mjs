// A picture of 16,000 × 16,000 pixels in a file of 31 KB (one gigabyte once decoded), imported on
// the mood page and stored in a notebook shown on the board: the import is refused with the
// picture notice, the stored picture shows as missing and stays in the file, and the web process
// never holds the decoded picture (its peak memory stays far below the gigabyte).
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { copyFile, readFile } from "node:fs/promises";
import { join } from "node:path";
import { By } from "selenium-webdriver";
import { REPO, waitFor } from "./support/app.mjs";
import { bookDocument } from "./support/book_document.mjs";
import { sqlite } from "./support/notebook.mjs";
import { webProcessIds } from "./support/web_process.mjs";
import { useSession } from "./support/session.mjs";
const FIXTURE = join(REPO, "web/test/fixtures/huge-16000x16000.png");
const AT = "2026-01-02T10:00:00.000Z";
const NOTICE = "Couldn’t open that picture. Try another, or save a copy to your computer first.";
/** Far below the 1 GiB the decoded picture alone takes. */
const PEAK_LIMIT_KB = 700 * 1024;

describe("a huge picture", () => {
  let app;
  let driver;
  let pages;
  let huge;
  useSession({}, async (session) => {
    ({ app, driver, pages } = session);
    huge = join(app.home, "huge.png");
    await copyFile(FIXTURE, huge);
  });

  /** The peak resident memory of this program's web process, in KiB. */
  async function webProcessPeak() {
    let peak = 0;
    for (const pid of await webProcessIds(app)) {
      try {
        peak = Math.max(peak, Number(/VmHWM:\s+(\d+)/.exec(await readFile(`/proc/${pid}/status`, "utf8"))[1]));
      } catch {
        // Gone meanwhile.
      }
    }
    return peak;
  }
  const notice = () => driver.executeScript("const n = document.querySelector('.notice'); return n ? n.textContent : null");
  const pageAnswers = async () => (await driver.executeScript("return 1 + 1")) === 2;

  test("imported on the mood page, it is refused with the picture notice and never decoded", async () => {
    await pages.createNotebook("Night Train", "Ann", 0, join(app.home, "Night Train.vesperline"));
    await (await pages.find(".fresh-intro .button-primary")).click();
    await (await pages.find(".vowlet-actions .button-link")).click();
    await driver.executeScript("document.querySelector('.inside-tab.is-tab-4').click()");
    await (await pages.find(".mood-board input[type=file]")).sendKeys(huge);
    await waitFor(async () => (await notice())?.includes(NOTICE), { what: "the picture notice" });
    assert.equal((await driver.findElements(By.css(".mood-tile"))).length, 0);
    assert.ok(await pageAnswers());
    const peak = await webProcessPeak();
    assert.ok(peak > 0 && peak < PEAK_LIMIT_KB, `the web process peaked at ${peak} KiB`);
  });

  test("stored in a notebook, it shows as missing on the board and stays in the file", async () => {
    const file = join(app.home, "Stored.vesperline");
    const mood = [{ id: "m1", createdAt: AT, updatedAt: AT, image: "huge-picture", caption: "", position: 0 }];
    const state = JSON.stringify(bookDocument({ workingTitle: "Stored", author: "Ann", mood }));
    assert.ok("ok" in (await app.invoke("book_create", { path: file, state, at: AT, replace: true })));
    const picture = `data:image/png;base64,${(await readFile(FIXTURE)).toString("base64")}`;
    const request = { state, add_images: { "huge-picture": picture }, remove_images: [], changes: ["everything"], pasted: 0, at: AT };
    assert.ok("ok" in (await app.invoke("book_save", { path: file, request })));
    const stored = async () => sqlite(file, "SELECT id, mime, length(bytes) FROM images");
    assert.equal(await stored(), "huge-picture|image/png|31190");

    await pages.openThroughMenu(file);
    await pages.waitForCover("Stored");
    await driver.executeScript("document.querySelector('.topbar-actions button[aria-label=\"Open Notebook\"]').click()");
    await driver.executeScript("document.querySelector('.places-item:not(.is-current)').click()");
    await pages.find(".board");
    await new Promise((resolve) => setTimeout(resolve, 2000));
    assert.ok(await pageAnswers(), "the page still answers");
    assert.equal((await driver.findElements(By.css(".board-mosaic img"))).length, 0, "the picture shows as missing");

    // An edit is saved; the picture the page could not show stays in the file as it was.
    await driver.actions({ async: true }).doubleClick(await pages.find("h1.board-title")).perform();
    await (await pages.find("input.board-title-input")).sendKeys("\uE009a\uE009", "Stored Again\uE007");
    await waitFor(
      async () => (await sqlite(file, "SELECT json_extract(state, '$.workingTitle') FROM book")) === "Stored Again",
      { what: "the autosave" },
    );
    assert.equal(await stored(), "huge-picture|image/png|31190");
    assert.deepEqual(
      JSON.parse(await sqlite(file, "SELECT json_extract(state, '$.mood') FROM book")).map((m) => m.image),
      ["huge-picture"],
    );
    const peak = await webProcessPeak();
    assert.ok(peak < PEAK_LIMIT_KB, `the web process peaked at ${peak} KiB`);
  });
});
