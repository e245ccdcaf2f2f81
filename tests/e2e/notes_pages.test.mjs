// The notes pages in the real program: the six sections, dated thoughts, card notes that edit and
// reorder the cards, and built-in outline templates. Leaves screenshots of the six sections under
// build/e2e-shots. What is kept across opening the notebook again and restarting the program is
// in notes_pages_kept.test.mjs.
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { Key } from "selenium-webdriver";
import { waitFor } from "./support/app.mjs";
import { storedBook } from "./support/notebook.mjs";
import { editorHtml, useNotesSession } from "./support/notes_pages.mjs";

describe("the notes pages", () => {
  let page;
  let file;
  useNotesSession((started) => ({ page, file } = started));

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
});
