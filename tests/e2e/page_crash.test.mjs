// The page's web process ending unexpectedly (here: killed with SIGSEGV, as a crash of its GL
// driver ends it) loses nothing that was saved: the window loads the document again on its start
// screen with a notice saying so, and a close the user asked for still closes.
import { after, describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { mkdir } from "node:fs/promises";
import { join } from "node:path";
import { promisify } from "node:util";
import { PROGRAM, startApp, waitFor } from "./support/app.mjs";
import { notebookPage, storedBook } from "./support/notebook.mjs";

const run = promisify(execFile);

/** Kills the program's web process, found as the program's child. */
async function crashPage(app) {
  const { stdout: program } = await run("pgrep", ["-f", "-g", String(app.driverGroup), PROGRAM]);
  const parent = program.trim().split("\n")[0];
  const { stdout: child } = await run("pgrep", ["-P", parent, "WebKitWebProc"]);
  const pid = child.trim().split("\n")[0];
  assert.ok(pid, "the program has a web process");
  await run("kill", ["-SEGV", pid]);
}

describe("the page's web process ends", () => {
  let app;
  after(() => app?.quit());

  test("the start screen comes back with a notice, and the notebook file keeps what was saved", async () => {
    app = await startApp();
    await app.waitForPage();
    const page = notebookPage(app);
    const file = join(app.home, "Night Train.vesperline");
    await page.createNotebook("Night Train", "Ann", 1, file);
    await page.retitle("Night Train II");
    await waitFor(async () => (await storedBook(file)).workingTitle === "Night Train II", { what: "the autosave" });

    await crashPage(app);
    await waitFor(async () => (await app.events()).some((e) => e["page-lost"] === "reloaded"), { what: "the reload" });
    await app.waitForPage();
    const notice = await page.find(".notice[role=alert] .notice-text");
    assert.match(await notice.getText(), /^The page stopped unexpectedly and was started again\./);
    await page.waitForStart();
    assert.deepEqual(
      await app.driver.executeScript("return [...document.querySelectorAll('.start-recent-title')].map((e) => e.textContent)"),
      ["Night Train II"],
    );
    assert.equal((await storedBook(file)).workingTitle, "Night Train II");
    await app.screenshot("page-restarted");
  });

  test("while a close waits on the page, the window closes", async () => {
    // The close waits on the question about a failed save (the folder cannot be written).
    const folder = join(app.home, "Locked");
    await mkdir(folder);
    const page = notebookPage(app);
    await page.createNotebook("Locked", "Ann", 0, join(folder, "Locked.vesperline"));
    await run("chattr", ["+i", folder]);
    try {
      await page.retitle("Locked II");
      await page.find(".notice[role=alert]");
      await app.key("ctrl+q");
      await page.find("[role=alertdialog]");
      await crashPage(app);
      await waitFor(async () => !(await app.programRunning()), { what: "the program to end" });
      assert.ok((await app.events()).some((e) => e["page-lost"] === "closed"));
    } finally {
      await run("chattr", ["-i", folder]);
    }
  });
});
