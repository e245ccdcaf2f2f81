// What the notes pages keep in the real program: a note's spaces across opening the notebook
// again, an own outline template across restarts, and a notebook from before the notes that opens
// without being rewritten.
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { Key } from "selenium-webdriver";
import { START_TIMEOUT, waitFor } from "./support/app.mjs";
import { sqlite, storedBook } from "./support/notebook.mjs";
import { dataHolds, editorHtml, pageOf, useNotesSession } from "./support/notes_pages.mjs";
import { startSession, useSession } from "./support/session.mjs";

describe("the notes pages, opened again", () => {
  let app;
  let page;
  let file;
  const session = useNotesSession((started) => ({ app, page, file } = started));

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
