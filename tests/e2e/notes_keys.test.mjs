// Keys in a note pressed on the keyboard (xdotool, through the X server, as a writer's are): Tab in
// a paragraph keeps the writer in the note, and Escape, then Tab, leaves it; Ctrl+Enter in a closed
// toggle's title opens it, and ArrowDown goes on into its body.
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { waitFor } from "./support/app.mjs";
import { useSession } from "./support/session.mjs";

describe("keys in a note", () => {
  let app;
  let page;

  /** Types `text` on the keyboard. */
  const type = (text) => app.x("xdotool", "type", "--delay", "20", text);
  /** The synopsis note's text, the notes section shown, and whether the focus is in the note. */
  const shown = () =>
    app.driver.executeScript(
      `const area = document.querySelector(".note-text");
       return {
         text: area ? area.editor.getText({ blockSeparator: "|" }).replace(/\\u00a0/g, " ") : null,
         section: document.querySelector(".notes-page-title")?.textContent ?? null,
         inNote: Boolean(area?.contains(document.activeElement)),
       };`,
    );

  useSession({ notebook: { title: "Harbour Keys", author: "Ann", style: 0 } }, async (session) => {
    ({ app, pages: page } = session);
    await page.openNotes();
    await app.focusWindow(await app.windowId());
    await (await page.find(".note-text")).click();
    await waitFor(async () => (await shown()).inNote, { what: "the synopsis to have the focus" });
  });

  test("Tab in a paragraph stays in the note; Escape, then Tab, moves on", async () => {
    await type("A first line");
    await app.key("Return");
    await app.key("Tab");
    await type(" After the tab");
    const typed = { text: "A first line| After the tab", section: "Synopsis", inNote: true };
    await waitFor(async () => (await shown()).text === typed.text, { what: "the words after the tab in the note" }).catch(() => undefined);
    assert.deepEqual(await shown(), typed);

    await app.key("Escape");
    await app.key("Tab");
    await waitFor(async () => !(await shown()).inNote, { what: "the focus to leave the note" });
    assert.deepEqual(await shown(), { ...typed, inNote: false });
  });

  test("Ctrl+Enter in a closed toggle's title opens it; ArrowDown goes into its body, where the keys write", async () => {
    const toggle = (open, body) =>
      `<details${open ? ' open=""' : ""}><summary>Clue</summary><div data-type="detailsContent"><p>${body}</p></div></details><p></p>`;
    const html = () =>
      app.driver.executeScript("const e = document.querySelector('.note-text').editor; const h = e.getHTML(); return h === '<p></p>' ? '' : h;");
    await app.driver.executeScript(
      "document.querySelector('.note-text').editor.commands.setContent(arguments[0], { emitUpdate: true });",
      `<p>Lead</p>${toggle(false, "")}`,
    );
    await (await page.find(".note-text summary")).click();
    await waitFor(async () => (await shown()).inNote, { what: "the title to have the caret" });
    await app.key("End");
    await app.key("ctrl+Return");
    const chevron = await page.find(".note-details-chevron");
    await waitFor(async () => (await chevron.getAttribute("aria-expanded")) === "true", { what: "the toggle to open" });
    assert.equal(await chevron.getAttribute("aria-label"), "Open or close Clue");
    await app.key("Down");
    await type("inside");
    await waitFor(async () => (await html()) === `<p>Lead</p>${toggle(true, "inside")}`, { what: "the words in the toggle's body" }).catch(() => undefined);
    assert.equal(await html(), `<p>Lead</p>${toggle(true, "inside")}`);
    await app.screenshot("notes-keys-open-toggle");
  });
});
