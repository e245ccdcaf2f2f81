// What a screen reader hears, through the desktop's accessibility bus (AT-SPI) rather than the
// page's own idea of names: a control whose meaning changes is read by its new name, a question
// asked in place is part of what the focused control says, and each notice reaches the bus as an
// addition carrying its text.
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { promisify } from "node:util";
import { accessibilityProblems } from "./support/accessibility.mjs";
import { listenToBus } from "./support/accessibility_bus.mjs";
import { useSession } from "./support/session.mjs";
import { waitFor } from "./support/app.mjs";

const run = promisify(execFile);

describe("the accessibility bus", () => {
  let app;
  let driver;
  let pages;
  let folder;
  let bus;
  useSession(
    { accessibilityBus: true, folder: "Books", notebook: { title: "Harbour Lights", author: "Ann", style: 0 }, focus: true },
    async (session) => {
      ({ app, driver, pages, folder } = session);
      bus = await listenToBus(app);
      session.atEnd(() => bus.stop());
      session.atEnd(() => run("chattr", ["-i", folder]).catch(() => undefined));
    },
  );

  /** Puts the focus on the element `css` by script (a focus event like a Tab's). */
  const focusOn = async (css) => {
    const element = await pages.find(css);
    await driver.executeScript("arguments[0].focus()", element);
    return element;
  };

  /** The focused object once its name is `name` (as the bus reports it now). */
  const focusedNamed = (name, step) => bus.focusedWhen((f) => f.name === name, `${step}: the focus on "${name}"`);

  test("each notice reaches the bus as an addition carrying its text", async () => {
    await pages.openNotes();
    await (await pages.withText(".notes-page-link", "Outline")).click();
    // Two saves that fail (the folder cannot be written): two notices with the same words, each
    // a new element in the live region, so each is heard.
    await run("chattr", ["+i", folder]);
    for (const words of ["The harbour wakes.", "The ferry turns."]) {
      const mark = bus.mark();
      await (await pages.find(".note-text")).sendKeys(words);
      await bus.waitForEvent(
        // The addition to the live region, which reads with the notice's words (the engine puts the
        // notice's lines in the region's text and its Dismiss in the added element).
        (e) => e.event.startsWith("object:children-changed:add") && e.any_data?.role === "notification" && /^Couldn't save: /.test(e.text ?? ""),
        { since: mark, what: `the failed save's notice after "${words}"` },
      );
    }
    assert.deepEqual(await accessibilityProblems(driver), [], "axe on the notes with a notice");
    await run("chattr", ["-i", folder]);
  });

  test("the template editor's name field is named by its label, its question is what its focused answers say, and Discard is read as Discard", async () => {
    // Escape with a name typed asks; Keep editing carries the question, and the control after it
    // is read as Discard (not as the Save template it replaced).
    await (await pages.withText(".notes-head-button", "Create a template")).click();
    await (await pages.find(".template-editor-name input")).sendKeys("Harbour plan");
    // A field nested in its label is named by the label alone, not with what is typed in it.
    await focusedNamed("Name it", "the template's name field");
    await app.key("Escape");
    const keep = await focusedNamed("Keep editing", "the template editor's question");
    assert.equal(keep.description, "Throw this template away?");
    await app.key("Tab");
    const discard = await focusedNamed("Discard", "the template editor's Discard");
    assert.equal(discard.description, "Throw this template away?");
    assert.deepEqual(await accessibilityProblems(driver), [], "axe on the template editor's question");
    await app.key("Return");
    await pages.gone(".template-editor");
  });

  test("opening and closing a toggle from its title is announced with the toggle's title", async () => {
    // The hero's journey: acts and stages in toggles.
    await (await pages.withText(".notes-head-button", "Use a template")).click();
    await (await pages.withText(".templates-popup .templates-item", "Hero")).click();
    const summary = await pages.find(".note-text .note-details summary");
    const title = await summary.getAttribute("textContent");
    const open = await driver.executeScript("return arguments[0].closest('.note-details').classList.contains('is-open')", summary);
    await summary.click();
    for (const state of open ? ["collapsed", "expanded"] : ["expanded", "collapsed"]) {
      const mark = bus.mark();
      await app.key("ctrl+Return");
      await bus.waitForEvent((e) => e.event.startsWith("object:children-changed:add") && e.any_data?.text === `${title}, ${state}`, {
        since: mark,
        what: `"${title}, ${state}" announced`,
      });
    }
  });

  test("an outline with toggles open and closed is read line by line as written, each title with its toggle's state", async () => {
    // The hero's journey in an empty outline: its acts open, its stages closed toggles inside
    // them, and a line written under the first act's title.
    const editor = await pages.find(".note-text");
    await editor.click();
    await app.key("ctrl+a");
    await app.key("BackSpace");
    await pages.gone(".note-text .note-details");
    await (await pages.withText(".notes-head-button", "Use a template")).click();
    await (await pages.withText(".templates-popup .templates-item", "Hero")).click();
    await (await pages.withText(".note-text summary", "Act one: departure")).click();
    await app.key("Down");
    await editor.sendKeys("A letter under the door");
    await pages.withText(".note-text p", "A letter under the door");

    // The lines the writer sees, top to bottom, and where the caret is among them.
    const shown = () =>
      driver.executeScript(
        `const blocks = [...document.querySelectorAll(".note-text p, .note-text summary")].filter((b) => b.getClientRects().length > 0);
         const at = getSelection().anchorNode;
         const block = at && (at.nodeType === 1 ? at : at.parentElement).closest("p, summary");
         const toggle = block?.tagName === "SUMMARY" ? block.closest(".note-details") : null;
         return { count: blocks.length, index: blocks.indexOf(block), text: block?.textContent ?? null,
                  title: toggle ? { open: toggle.classList.contains("is-open") } : null };`,
      );
    /** The bus's reading once the caret it reports has moved on from `before`. */
    const heard = (before, step) => bus.focusedWhen((f) => f.role === "entry" && f.caret !== undefined && f.caret !== before, step);

    let before = (await bus.focused())?.caret;
    await (await pages.withText(".note-text summary", "Act one: departure")).click();
    await app.key("Home");
    await waitFor(async () => (await shown()).index === 0, { what: "the caret on the outline's first line" });
    // Each line as shown and as read; a title with its toggle's state, as shown and as the
    // accessible at the caret reports it (a button, expandable, expanded or not).
    const seen = [];
    const read = [];
    for (let index = 0; ; index += 1) {
      const line = await shown();
      assert.equal(line.index, index, `the caret on line ${index + 1}`);
      const reading = await heard(before, `the bus's caret on "${line.text}"`);
      before = reading.caret;
      const lineRead = (reading.line ?? "").replace(/\n$/, "");
      if (line.title) {
        const at = reading.at_caret;
        const state = at?.role === "push button" && at.states.includes("expandable") ? (at.states.includes("expanded") ? "expanded" : "collapsed") : "no state";
        seen.push(`${line.text} (title, ${line.title.open ? "expanded" : "collapsed"})`);
        read.push(`${lineRead} (${at?.role === "push button" && at.name === line.text ? "title" : JSON.stringify(at)}, ${state})`);
      } else {
        seen.push(line.text);
        read.push(lineRead);
      }
      if (index === line.count - 1) break;
      await app.key("Down");
      await waitFor(async () => (await shown()).index === index + 1, { what: `Down from line ${index + 1}` });
    }
    assert.deepEqual(read, seen, "each line as the bus reads it at the caret, against the line shown");

    // Opening a closed stage from its title: the title at the caret reads expanded, then collapsed.
    await (await pages.withText(".note-text summary", "Refusing the call")).click();
    for (const expanded of [true, false]) {
      await app.key("ctrl+Return");
      await bus.focusedWhen(
        (f) => f.at_caret?.name === "Refusing the call" && f.at_caret.states.includes("expanded") === expanded,
        `"Refusing the call" ${expanded ? "expanded" : "collapsed"} at the caret`,
      );
    }
    assert.deepEqual(await accessibilityProblems(driver), [], "axe on the outline with toggles");
  });

  test("a timer's Start and Pause are each read by their own name, the focus kept on them", async () => {
    await focusOn(".topbar .focus-round.is-solid");
    await focusedNamed("Start", "the timer");
    await app.key("Return");
    await focusedNamed("Pause", "the timer started");
    await app.key("Return");
    await focusedNamed("Start", "the timer paused");
  });

  test("a new card's tile is read by its name once named, and its delete question by its answers", async () => {
    // The board's cast: a new card is "Unnamed" until named.
    await (await pages.withText(".places-item", "Board")).click();
    await (await pages.withText(".board-cast button", "Add someone")).click();
    await (await pages.find(".card-add")).click();
    const tile = ".card-tile.is-selected .card-tile-main";
    await focusOn(tile);
    await focusedNamed("Unnamed", "the new card's tile");
    await (await pages.find(".cast-name")).sendKeys("Mara");
    await pages.withText(tile, "Mara");
    await focusOn(".cast-name");
    await focusOn(tile);
    await focusedNamed("Mara", "the named card's tile");

    // The card's menu button is a button (it opens a menu, it is no combo box).
    await focusOn(".card-tile.is-selected .card-menu-button");
    const menuButton = await focusedNamed("More options for Mara", "the card's menu button");
    assert.equal(menuButton.role, "push button");

    // The card's delete question: the focus goes to No, which carries the question.
    await pages.press("More options for Mara");
    await (await pages.find(".card-menu-popup [role=menuitem]")).click();
    const no = await bus.focusedWhen((f) => f.name === "No", "the card's delete question");
    assert.equal(no.description, "Deleting Mara here also removes them from Notes. Continue?");
    assert.deepEqual(await accessibilityProblems(driver), [], "axe on the cast with the card's question");
    await app.key("Escape");
    await pages.gone(".card-menu-popup");
  });
});
