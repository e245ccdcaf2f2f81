// Nothing the user wrote is lost: leaving a notebook whose save fails asks first, and a stored
// book that is not a JSON object is refused instead of opening blank. The save is made to fail
// the way a user meets it when the notebook's folder cannot be written: SQLite cannot make its
// journal beside the file. The tests run as root, which ignores permission bits, so the folder
// is made immutable (chattr +i) instead.
import { after, describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { createHash } from "node:crypto";
import { readFile } from "node:fs/promises";
import { promisify } from "node:util";
import { By } from "selenium-webdriver";
import { waitFor } from "./support/app.mjs";
import { storeBook, storedBook } from "./support/notebook.mjs";
import { startSession, useSession } from "./support/session.mjs";

const run = promisify(execFile);
const immutable = (folder, on) => run("chattr", [on ? "+i" : "-i", folder]);

describe("leaving a notebook whose save fails", () => {
  let app;
  let page;
  let folder;
  let file;

  useSession({ folder: "Books", notebook: { title: "Salt Road", author: "Ann", style: 0 } }, (session) => {
    ({ app, pages: page, folder, file } = session);
    session.atEnd(() => immutable(folder, false).catch(() => undefined));
  });

  const question = () => page.find("[role=alertdialog]");
  const noQuestion = () =>
    waitFor(async () => (await app.driver.findElements(By.css("[role=alertdialog]"))).length === 0, { what: "the question to go" });

  test("Your Notebooks and a close request each ask, naming the error; stay keeps the edit", async () => {
    await immutable(folder, true);
    await page.retitle("Salt Road II");
    await page.find(".notice[role=alert]");

    await app.key("ctrl+shift+o");
    assert.match(await (await question()).getText(), /Couldn't save: /);
    await app.screenshot("leave-question");
    await (await page.find(".leave-stay")).click();
    await noQuestion();
    assert.equal(await page.coverTitle(), "Salt Road II");

    await app.key("ctrl+w");
    await question();
    await (await page.find(".leave-stay")).click();
    await noQuestion();
    assert.ok(await app.programRunning(), "the window stays");
    assert.equal((await storedBook(file)).workingTitle, "Salt Road");
  });

  test("once the folder can be written again the edit is saved, and the failed save's notice goes", async () => {
    await immutable(folder, false);
    await app.key("ctrl+s");
    await waitFor(async () => (await storedBook(file)).workingTitle === "Salt Road II", { what: "the edit saved" });
    await waitFor(async () => (await app.driver.findElements(By.css(".notice[role=alert]"))).length === 0, {
      what: "the failed save's notice to go",
    });
  });

  test("going on closes the window without the unsaved edit", async () => {
    await immutable(folder, true);
    await page.retitle("Salt Road III");
    await page.find(".notice[role=alert]");
    await app.key("ctrl+q");
    // The window goes with the click, so the driver may get no answer to it.
    await (await page.find(".leave-go-on")).click().catch(() => undefined);
    await waitFor(async () => !(await app.programRunning()), { what: "the program to end" });
    await immutable(folder, false);
    assert.equal((await storedBook(file)).workingTitle, "Salt Road II");
  });
});

describe("a stored book that is not a JSON object", () => {
  let app;
  after(() => app?.quit());

  test("shows the open error and leaves the file as it was", async () => {
    let page, file;
    ({ app, pages: page, file } = await startSession({ notebook: { title: "List", author: "Ann", style: 0 } }));
    await storeBook(file, [1, 2, 3]);
    const before = createHash("sha256").update(await readFile(file)).digest("hex");

    await app.key("ctrl+shift+o");
    await page.waitForStart();
    await page.openThroughMenu(file);
    const notice = await page.find(".notice[role=alert] .notice-text");
    assert.equal(await notice.getText(), "Couldn't open that book: its stored book is not a JSON object");
    assert.equal((await app.driver.findElements(By.css("h1.fresh-title"))).length, 0, "no blank book opens");
    await new Promise((resolve) => setTimeout(resolve, 1500));
    assert.deepEqual(await storedBook(file), [1, 2, 3]);
    assert.equal(createHash("sha256").update(await readFile(file)).digest("hex"), before);
  });
});

describe("a notebook whose lists hold what the pages cannot read", () => {
  let app;
  after(() => app?.quit());

  test("opens with every page showing what it can read, and keeps the rest in the file", async () => {
    let page, file;
    ({ app, pages: page, file } = await startSession({ notebook: { title: "Odd", author: "Ann", style: 0 } }));
    const at = "2026-01-01T00:00:00.000Z";
    const ada = { id: "c1", createdAt: at, updatedAt: at, name: "Ada", role: "pilot", image: null, position: 1, playedBy: "", wantsMost: "", internalConflict: "", externalConflict: "" };
    const harbour = { id: "p1", createdAt: at, updatedAt: at, name: "Harbour", role: "", image: null, position: 1, description: "" };
    const synopsis = { id: "n1", createdAt: at, updatedAt: at, kind: "synopsis", title: "Synopsis", body: "<p>Kept words</p>", position: 0, open: true, linkedCardId: null };
    const odd = {
      ...(await storedBook(file)),
      vowletScreenSeen: true,
      cast: [null, ada, 7],
      selectedCastId: "c1",
      world: [{ id: 5, name: "nameless" }, harbour],
      mood: ["stray"],
      notes: [null, synopsis, { kind: 3 }],
      story: { sentence: ["x"], twoSentences: "", paragraph: "" },
    };
    await storeBook(file, odd);

    await app.key("ctrl+shift+o");
    await page.waitForStart();
    await page.openThroughMenu(file);
    await page.waitForCover("Odd");
    const tab = async (name) => (await app.driver.findElement(By.xpath(`//nav[@aria-label="Notebook sections"]//button[normalize-space()="${name}"]`))).click();
    await (await page.find('button[aria-label="Open Notebook"]')).click();
    await page.find(".story-steps");
    await tab("CAST");
    await waitFor(async () => (await page.text(".card-tile-name")) === "Ada", { what: "Ada on the cast page" });
    assert.equal(await (await page.find("input.cast-name")).getAttribute("value"), "Ada");
    await tab("WORLD");
    await waitFor(async () => (await page.text(".card-tile-name")) === "Harbour", { what: "the harbour on the world page" });
    await tab("MOOD");
    await page.find(".mood-board");
    await tab("NOTES");
    await waitFor(async () => (await page.text(".notes-scroll")).includes("Kept words"), { what: "the synopsis" });
    await app.screenshot("odd-notebook-notes");
    assert.equal((await app.driver.findElements(By.css(".notice[role=alert]"))).length, 0, "nothing went wrong");

    await app.key("ctrl+s");
    await page.find(".notice[role=status]");
    const stored = await storedBook(file);
    assert.deepEqual([stored.cast, stored.world, stored.mood], [odd.cast, odd.world, odd.mood]);
    assert.deepEqual(stored.notes.slice(0, 3), odd.notes);
    assert.deepEqual(stored.story.sentence, ["x"]);
  });
});
