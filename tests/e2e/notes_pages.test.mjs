// The notes pages in the real program: the six sections, dated thoughts, card notes that edit and
// reorder the cards, a note's spaces kept across opening the notebook again, outline templates
// (built-in and own, kept across restarts), and a notebook from before the notes that opens
// without being rewritten. Leaves screenshots of the six sections under build/e2e-shots.
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { readdir, readFile } from "node:fs/promises";
import { join } from "node:path";
import { By, Key } from "selenium-webdriver";
import { START_TIMEOUT, waitFor } from "./support/app.mjs";
import { notebookPage, sqlite, storedBook } from "./support/notebook.mjs";
import { startSession, useSession } from "./support/session.mjs";

/** Whether a file under `folder` holds `text` (as UTF-8 or, as web storage keeps it, UTF-16). */
async function dataHolds(folder, text) {
  const forms = [Buffer.from(text, "utf8"), Buffer.from(text, "utf16le")];
  for (const entry of await readdir(folder, { recursive: true, withFileTypes: true })) {
    if (!entry.isFile()) continue;
    const bytes = await readFile(join(entry.parentPath ?? entry.path, entry.name)).catch(() => Buffer.alloc(0));
    if (forms.some((form) => bytes.includes(form))) return true;
  }
  return false;
}

/** Helpers bound to one running program. */
function pageOf(app) {
  const driver = app.driver;
  const all = (css) => driver.findElements(By.css(css));
  const { find, withText, notesByBoard, texts } = notebookPage(app);
  const typeKeys = (...keys) => driver.actions({ async: true }).sendKeys(...keys).perform();
  const section = async (name) => {
    await (await withText(".notes-page-link", name)).click();
    await waitFor(async () => (await (await find(".notes-page-title")).getAttribute("textContent")) === name, { what: `section ${name}` });
  };
  const windowShot = (name) => app.windowShot(name);
  return { driver, all, find, withText, notesByBoard, texts, typeKeys, section, windowShot };
}

/** The HTML of a note editor (the first on the page by default), as the editor reports it. */
const editorHtml = (driver, css = ".note-text") =>
  driver.executeScript(
    "const e = document.querySelector(arguments[0]).editor; const h = e.getHTML(); return h === '<p></p>' ? '' : h;",
    css,
  );

describe("the notes pages", () => {
  let app;
  let page;
  let file;
  const session = useSession({ notebook: { title: "Lantern Street" } }, async (started) => {
    ({ app, file } = started);
    page = pageOf(app);
    await started.pages.openNotes();
    await page.find(".notes-pages");
  });

  test("a first visit gives the book its six section notes, in the file too", async () => {
    assert.deepEqual(await page.texts(".notes-page-link"), ["Synopsis", "Outline", "Your Cast", "Your World", "Open questions", "Thoughts"]);
    const kinds = async () => ((await storedBook(file)).notes ?? []).map((note) => note.kind);
    await waitFor(async () => (await kinds()).length === 6, { what: "six notes saved" });
    assert.deepEqual(await kinds(), ["synopsis", "outline", "characters", "setting", "open_questions", "thoughts"]);
  });

  test("New entry on Thoughts puts a dated toggle first, with the caret in its body", async () => {
    await page.section("Thoughts");
    const [today, short] = await page.driver.executeScript(
      `const d = new Date(); const two = (n) => String(n).padStart(2, "0");
       return [two(d.getMonth() + 1) + "/" + two(d.getDate()) + "/" + d.getFullYear(),
               d.toLocaleDateString("en-US", { month: "short", day: "numeric" })];`,
    );
    const button = await page.withText(".notes-head-button", "New entry");
    assert.equal(await button.getAttribute("textContent"), `+ New entry · ${short}`);
    await (await page.find(".note-text")).click();
    await page.typeKeys("Rain all day.");
    await button.click();
    await page.typeKeys("Wrote at the cafe.");
    const expected =
      `<details open=""><summary>${today}</summary><div data-type="detailsContent"><p>Wrote at the cafe.</p></div></details>` +
      "<p>Rain all day.</p>";
    await waitFor(async () => (await editorHtml(page.driver)) === expected, { what: "the entry typed into" }).catch(async (error) => {
      assert.equal(await editorHtml(page.driver), expected);
      throw error;
    });
    await page.windowShot("notes-thoughts-entry");
  });

  test("card notes: a name typed on the notes page retitles the toggle and the card; dragging the third onto the first reorders the cast", async () => {
    await page.section("Your Cast");
    for (const name of ["Ada", "Ben", "Cy"]) {
      await (await page.withText(".notes-head-button", "Add someone")).click();
      const focused = await waitFor(
        async () => {
          const active = await page.driver.switchTo().activeElement();
          return (await active.getAttribute("class")).includes("is-name") && (await active.getAttribute("value")) === "" ? active : null;
        },
        { what: "the new card's name field focused" },
      );
      await focused.sendKeys(name);
    }
    const titles = () => page.texts(".notes-toggle-title");
    await waitFor(async () => (await titles()).join() === "Ada,Ben,Cy", { what: "three named toggles" });
    await waitFor(async () => (await storedBook(file)).cast?.map((c) => c.name).join() === "Ada,Ben,Cy", { what: "three cast members saved" });

    // Rename the second.
    const nameFields = await page.all(".notes-line-input.is-name");
    await nameFields[1].sendKeys(Key.END, Key.BACK_SPACE, Key.BACK_SPACE, Key.BACK_SPACE, "Bea");
    await waitFor(async () => (await titles()).join() === "Ada,Bea,Cy", { what: "the toggle retitled at once" });
    await waitFor(async () => (await storedBook(file)).cast?.map((c) => c.name).join() === "Ada,Bea,Cy", { what: "the card renamed in the file" });
    await page.windowShot("notes-your-cast-cards");

    // Close the three toggles, then drag the third onto the upper half of the first.
    for (const head of await page.all(".notes-toggle-head[aria-expanded=true]")) await head.click();
    await waitFor(async () => (await page.all(".notes-toggle.is-open")).length === 0, { what: "the toggles closed" });
    const rows = await page.all(".notes-toggle-row");
    const first = await rows[0].getRect();
    const third = await rows[2].getRect();
    const actions = page.driver.actions({ async: true });
    await actions.move({ x: Math.round(third.x - 20), y: Math.round(third.y + third.height / 2) }).perform();
    const grip = await page.find(".toggle-reorder .block-grip");
    const gripRect = await grip.getRect();
    await page.driver
      .actions({ async: true })
      .move({ x: Math.round(gripRect.x + gripRect.width / 2), y: Math.round(gripRect.y + gripRect.height / 2) })
      .press()
      .move({ x: Math.round(gripRect.x + gripRect.width / 2), y: Math.round(first.y + 20), duration: 300 })
      .move({ x: Math.round(gripRect.x + gripRect.width / 2), y: Math.round(first.y + 4), duration: 200 })
      .perform();
    await page.find(".block-drop-line");
    await page.windowShot("notes-your-cast-dragging");
    await page.driver.actions({ async: true }).release().perform();
    await waitFor(async () => (await titles()).join() === "Cy,Ada,Bea", { what: "the toggles reordered" });
    await waitFor(async () => (await storedBook(file)).cast?.map((c) => `${c.name}${c.position}`).join() === "Cy0,Ada1,Bea2", {
      what: "the cast reordered in the file",
    });

    // The Cast page shows the renamed card in the new order.
    await (await page.withText(".inside-tab", "CAST")).click();
    await waitFor(async () => (await page.texts(".card-tile-name")).join() === "Cy,Ada,Bea", { what: "the Cast page's cards" });
    await page.windowShot("notes-cast-page-after");
    await (await page.withText(".inside-tab", "NOTES")).click();
    await waitFor(async () => (await page.texts(".notes-toggle-title")).join() === "Cy,Ada,Bea", { what: "back on Your Cast" });
  });

  test("Three acts fills an empty outline with three open toggles", async () => {
    await page.section("Outline");
    await (await page.withText(".notes-head-button", "Use a template")).click();
    await (await page.withText(".templates-item", "Three acts")).click();
    // The top-level blocks of the outline as the editor writes them.
    const tops = () =>
      page.driver.executeScript(
        `const html = document.querySelector(".note-text").editor.getHTML();
         const body = new DOMParser().parseFromString(html, "text/html").body;
         return [...body.children].filter((e) => e.tagName === "DETAILS").map((e) => [e.querySelector("summary").textContent, e.hasAttribute("open")]);`,
      );
    await waitFor(async () => (await tops()).length === 3, { what: "three toggles" });
    assert.deepEqual(await tops(), [
      ["Act one: the setup", true],
      ["Act two: the trouble", true],
      ["Act three: the ending", true],
    ]);
    await waitFor(async () => ((await storedBook(file)).notes.find((n) => n.kind === "outline")?.body ?? "").startsWith("<details open"), {
      what: "the outline saved",
    });
    await page.windowShot("notes-outline-three-acts");
  });
  test("the six sections, written in, in one style", async () => {
    await page.section("Synopsis");
    await (await page.find(".notes-paragraph textarea")).sendKeys("A lamplighter finds the street's oldest lantern lit by someone else.");
    await page.section("Your World");
    await (await page.withText(".notes-head-button", "Add a place")).click();
    await page.driver.switchTo().activeElement().sendKeys("The Lantern Steps");
    await page.section("Open questions");
    await (await page.find(".note-text")).click();
    await page.typeKeys("Who lit it first?");
    await waitFor(async () => (await storedBook(file)).world?.[0]?.name === "The Lantern Steps", { what: "the place saved" });
    for (const name of ["Synopsis", "Outline", "Your Cast", "Your World", "Open questions", "Thoughts"]) {
      await page.section(name);
      await page.driver.executeScript("document.activeElement?.blur()");
      await page.windowShot(`notes-${name.toLowerCase().replace(/ /g, "-")}`);
    }
  });

  test("two spaces typed after a full stop are still in the note when the notebook is opened again, and after the next edit", async () => {
    await page.section("Synopsis");
    await (await page.find(".note-text")).click();
    await page.typeKeys(Key.END, "The lamp was lit.  Nobody saw who.");
    const typed = "<p>The lamp was lit.  Nobody saw who.</p>";
    const synopsis = async () => (await storedBook(file)).notes?.find((n) => n.kind === "synopsis")?.body;
    await waitFor(async () => (await synopsis()) === typed, { what: "the synopsis saved with its two spaces" }).catch(async (error) => {
      assert.equal(await synopsis(), typed);
      throw error;
    });

    await app.key("ctrl+shift+o");
    await (await page.withText(".start-recent-item", "Lantern Street")).click();
    await page.find("h1.fresh-title");
    await page.notesByBoard();
    await page.section("Synopsis");
    await waitFor(async () => (await editorHtml(page.driver)) === typed, { what: "the note loaded as stored" }).catch(async (error) => {
      assert.equal(await editorHtml(page.driver), typed);
      throw error;
    });
    await (await page.find(".note-text")).click();
    await page.typeKeys(Key.END, " Rain.");
    const edited = "<p>The lamp was lit.  Nobody saw who. Rain.</p>";
    await waitFor(async () => (await synopsis()) === edited, { what: "the next edit saved with the two spaces" }).catch(async (error) => {
      assert.equal(await synopsis(), edited);
      throw error;
    });
  });

  test("an own outline template is still listed after the program restarts", async () => {
    await page.section("Outline");
    await (await page.withText(".notes-head-button", "Create a template")).click();
    const name = await page.find(".template-editor-name input");
    await waitFor(() => page.driver.executeScript("return document.activeElement === arguments[0]", name), { what: "the name field focused" });
    await (await page.withText(".template-editor-foot button", "Save template")).click();
    await page.withText(".template-editor-error", "Give it a name to save it.");
    await name.sendKeys("  Harbour plan ", Key.ENTER);
    await page.typeKeys("Who comes ashore first?");
    await waitFor(async () => (await editorHtml(page.driver, ".template-editor .note-text")) === "<p>Who comes ashore first?</p>", { what: "the template typed" });
    await page.windowShot("notes-template-editor");
    await (await page.withText(".template-editor-foot button", "Save template")).click();
    await page.withText(".notes-saved", "Saved “Harbour plan”. It’s under Use a template, in every book.");

    // The web view writes its local storage to disk a moment after a change: the program is ended
    // once a file of its data holds the template.
    await waitFor(() => dataHolds(app.dataHome, "Who comes ashore first?"), {
      timeout: START_TIMEOUT,
      what: "the template in the web view's storage on disk",
    });
    await session.quit({ keepFolders: true });
    Object.assign(session, await startSession({ root: app.root }));
    app = session.app;
    page = pageOf(app);
    await (await page.withText(".start-recent-item", "Lantern Street")).click();
    await page.find("h1.fresh-title");
    await page.notesByBoard();
    await page.section("Outline");
    await (await page.withText(".notes-head-button", "Use a template")).click();
    assert.deepEqual(await page.texts(".templates-row .templates-item"), ["Harbour plan"]);
    await page.windowShot("notes-outline-templates");
  });
});

describe("a notebook made before the notes", () => {
  let app;
  let page;
  let file;
  const PIXEL = "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAQAAAC1HAwCAAAAC0lEQVR42mNkYAAAAAYAAjCB0C8AAAAASUVORK5CYII=";

  const sql = (query) => sqlite(file, query);
  const historyKindsAfter = async (seq) => (await sql(`SELECT kind FROM history WHERE seq > ${seq} ORDER BY seq`)).split("\n").filter(Boolean);

  // As an older VESPERLINE left it: no notes at all, a cast member, and a picture in the file that
  // nothing shows any more.
  const state = JSON.stringify({
    wipNumber: 3,
    workingTitle: "Old Ledger",
    author: "M. Vale",
    binderStyle: "notebook",
    vowlet: "Simplify.",
    vowletScreenSeen: true,
    story: { sentence: "", twoSentences: "", paragraph: "", firstLine: "" },
    storyStep: 0,
    cast: [{ id: "5d6f1f7e-8a1b-4c55-9d1e-0f7a7c3e2b10", createdAt: "2024-01-02T10:00:00.000Z", updatedAt: "2024-01-02T10:00:00.000Z", name: "Tamsin", role: "", image: null, position: 0, playedBy: "", wantsMost: "", internalConflict: "", externalConflict: "" }],
    selectedCastId: null,
    world: [],
    selectedPlaceId: null,
    mood: [],
    playlist: { url: "", label: "" },
  });
  const at = "2024-01-02T10:00:00.000Z";

  useSession({ file: "Old Ledger.vesperline", book: { document: state, at } }, async (session) => {
    ({ app, file } = session);
    page = pageOf(app);
    const request = { state, add_images: { "9e0c3c1a-2b7d-4f0e-8c55-3a1d2e4f5a6b": PIXEL }, remove_images: [], changes: [], pasted: 0, at };
    assert.deepEqual(await app.invoke("book_save", { path: file, request }), { ok: null });
    await app.driver.navigate().refresh();
    await app.waitForPage();
  });

  test("opening it and leaving it untouched writes nothing but the picture clean-up; the notes are written once", async () => {
    const before = await sql("SELECT state FROM book WHERE id = 1");
    const lastSeq = Number(await sql("SELECT max(seq) FROM history"));
    await (await page.withText(".start-recent-item", "Old Ledger")).click();
    await page.find("h1.fresh-title");
    await waitFor(async () => (await sql("SELECT count(*) FROM images")) === "0", { what: "the unused picture removed" });
    await new Promise((r) => setTimeout(r, 2000));
    // The clean-up's save carries the opened document, which has an empty list of notes by
    // default; the history records the picture's removal (with the day's tally) and no edit.
    assert.deepEqual(JSON.parse(await sql("SELECT state FROM book WHERE id = 1")), { ...JSON.parse(before), notes: [] });
    assert.deepEqual((await historyKindsAfter(lastSeq)).filter((kind) => kind !== "tally"), ["picture-"]);

    // The notes, shown the first time, come into being and are saved once.
    const cleaned = Number(await sql("SELECT max(seq) FROM history"));
    await page.notesByBoard();
    await page.find(".notes-pages");
    const notes = async () => (await storedBook(file)).notes ?? [];
    await waitFor(async () => (await notes()).length === 7, { what: "the notes saved" });
    assert.deepEqual((await notes()).map((n) => [n.kind, n.title]), [
      ["synopsis", "Synopsis"],
      ["outline", "Outline"],
      ["characters", "Your Cast"],
      ["setting", "Your World"],
      ["open_questions", "Open questions"],
      ["thoughts", "Thoughts"],
      ["character", "Tamsin"],
    ]);
    const saved = Number(await sql("SELECT max(seq) FROM history"));
    assert.ok(saved > cleaned);

    // Showing them again changes nothing, so nothing more is written.
    await page.notesByBoard();
    await page.section("Your Cast");
    assert.deepEqual(await page.texts(".notes-toggle-title"), ["Tamsin"]);
    await new Promise((r) => setTimeout(r, 2000));
    assert.equal(Number(await sql("SELECT max(seq) FROM history")), saved);
  });
});
