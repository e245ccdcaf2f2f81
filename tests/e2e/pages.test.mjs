// The notebook's pages in the real program: the vowlet screen, the story's three linked steps and
// the cast and world card pages, driven through their labels, the keyboard and the pointer, with
// what lands in the notebook file. Leaves screenshots of the vowlet screen, the story page at each
// step and the cast and world pages in two styles under build/e2e-shots.
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { writeFile } from "node:fs/promises";
import { join } from "node:path";
import { deflateSync } from "node:zlib";
import { By, Key } from "selenium-webdriver";
import { waitFor } from "./support/app.mjs";
import { buildDragSource, centreOf, dragFromDesktop, dragInPage, pageOffset } from "./support/desktop.mjs";
import { sqlite, storeBook, storedBook } from "./support/notebook.mjs";
import { useSession } from "./support/session.mjs";

/** A small PNG picture (solid colour), as a photo from the desktop would be. */
function pngPicture(width, height) {
  const crcTable = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; k += 1) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  const crc = (bytes) => {
    let c = 0xffffffff;
    for (const byte of bytes) c = crcTable[(c ^ byte) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  };
  const chunk = (type, data) => {
    const body = Buffer.concat([Buffer.from(type, "ascii"), data]);
    const out = Buffer.alloc(body.length + 8);
    out.writeUInt32BE(data.length, 0);
    body.copy(out, 4);
    out.writeUInt32BE(crc(body), body.length + 4);
    return out;
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 2, 0, 0, 0], 8);
  const row = Buffer.concat([Buffer.from([0]), Buffer.from(Array.from({ length: width }, () => [180, 60, 40]).flat())]);
  const pixels = deflateSync(Buffer.concat(Array.from({ length: height }, () => row)));
  return Buffer.concat([
    Buffer.from("89504e470d0a1a0a", "hex"),
    chunk("IHDR", header),
    chunk("IDAT", pixels),
    chunk("IEND", Buffer.alloc(0)),
  ]);
}

/** What the tests of a program do through its page: `session` holds its app, driver and file. */
function pageHelpers(session) {
  // The program starts after this is called: each helper reaches the page of the one running.
  const find = (css) => session.pages.find(css);
  const button = (label) => session.pages.button(label);
  const press = (label) => session.pages.press(label);
  const texts = (css) => session.pages.texts(css);
  const value = async (css) => (await find(css)).getAttribute("value");
  const stored = (check, what) => waitFor(async () => check(await storedBook(session.file)), { what: `${what} in the file` });

  async function windowShot(name) {
    // The pointer leaves the window first, so no tooltip of what it rests on covers the page.
    await session.app.pointTo(1590, 990);
    await waitFor(
      async () =>
        !(await session.driver.executeScript("return !!document.querySelector('.tooltip')")) &&
        (await session.app.tooltipWindows()).length === 0,
      { what: "no tooltip on the page" },
    );
    await session.app.windowShot(name);
  }
  return { find, button, press, texts, value, stored, windowShot };
}

/** The notebook a block of tests, in a program of its own, starts with. */
const HARBOUR_LIGHTS = { notebook: { title: "Harbour Lights" } };

describe("the notebook's pages", () => {
  let app;
  let driver;
  const session = useSession(HARBOUR_LIGHTS, (started) => ({ app, driver } = started));

  const { find, button, press, texts, value, stored, windowShot } = pageHelpers(session);

  async function chooseStyle(index) {
    await app.key("alt+n");
    for (let i = 0; i < index; i += 1) await app.x("xdotool", "key", "Down");
    await app.x("xdotool", "key", "Return");
  }

  async function reopenNotebook() {
    await app.key("ctrl+shift+o");
    await (await find(".start-recent-item")).click();
    await find("h1.fresh-title");
  }

  test("a preset vowlet is set, and shows picked when the vowlet screen comes back", async () => {
    await press("Open the Notebook");
    await find("#vowlet-heading");
    await windowShot("vowlet-screen");
    await press("We love hills.");
    await press("Set my vowlet");
    await find(".story-steps");
    await stored((book) => book.vowlet === "We love hills." && book.vowletScreenSeen, "the vowlet");

    // Closed and opened again: the screen has been passed, so the cover leads to the story page.
    await reopenNotebook();
    await press("Open Notebook");
    await find(".story-steps");
    // The board's vowlet brings the screen back, starting from the stored vowlet.
    await press("Board");
    await press("Change vowlet");
    const picked = await find(".vowlet-preset.is-picked");
    assert.equal(await picked.getText(), "We love hills.");
    assert.equal(await picked.getAttribute("aria-checked"), "true");
    assert.equal(await value("#vowlet-own"), "");
  });

  test("an own phrase of nine words cannot be set", async () => {
    const own = await find("#vowlet-own");
    await own.sendKeys("one two three four five six seven eight nine");
    assert.equal(await (await find("#vowlet-too-long")).getText(), "9 words. Keep it to 8 or fewer.");
    assert.equal(await (await button("Set my vowlet")).isEnabled(), false);
    await own.sendKeys(Key.ENTER);
    assert.ok(await driver.findElement(By.id("vowlet-heading")));
    await own.sendKeys(Key.BACK_SPACE.repeat(5));
    assert.equal(await (await button("Set my vowlet")).isEnabled(), true);
    await own.sendKeys(Key.ENTER);
    // Set from the board, the vowlet leads back there, and the board's sentence to the story page.
    const vowlet = await button("Change vowlet");
    assert.equal(await vowlet.getText(), "ONE TWO THREE FOUR FIVE SIX SEVEN EIGHT");
    await stored((book) => book.vowlet === "one two three four five six seven eight", "the own vowlet");
    await (await find(".board-sentence")).click();
    await find(".story-steps");
  });

  test("the story grows from a sentence, and a new sentence carries into the longer steps", async () => {
    const step = () => find("#story-step");
    await (await step()).sendKeys("A girl finds a map.");
    await windowShot("story-step-1");
    await press("Keep going");
    await waitFor(async () => (await (await step()).getAttribute("value")) === "A girl finds a map. ", { what: "the second step filled" });
    const caret = await driver.executeScript(
      "const f = document.activeElement; return f && f.id === 'story-step' ? [f.selectionStart, f.selectionEnd] : null",
    );
    assert.deepEqual(caret, [20, 20]);
    await driver.switchTo().activeElement().sendKeys("It leads home.");
    await windowShot("story-step-2");

    await press("IN A SENTENCE");
    const sentence = await step();
    await waitFor(async () => (await sentence.getAttribute("value")) === "A girl finds a map.", { what: "the first step open" });
    await app.key("ctrl+a");
    await sentence.sendKeys("A boy finds a map.");
    await press("Keep going");
    await waitFor(async () => (await (await step()).getAttribute("value")) === "A boy finds a map. It leads home.", {
      what: "the new sentence in the second step",
    });
    await driver.switchTo().activeElement().sendKeys(Key.chord(Key.CONTROL, Key.ENTER));
    await waitFor(async () => (await (await step()).getAttribute("value")) === "A boy finds a map. It leads home. ", {
      what: "the paragraph filled",
    });
    await driver.switchTo().activeElement().sendKeys("She goes.");
    await windowShot("story-step-3");
    const book = await stored((b) => b.story.paragraph === "A boy finds a map. It leads home. She goes." && b, "the story");
    assert.equal(book.story.sentence, "A boy finds a map.");
    assert.equal(book.story.twoSentences, "A boy finds a map. It leads home.");
    assert.equal(book.storyStep, 2);
  });

  const tileNames = () => texts(".card-tile-name");
  const gridOrder = () =>
    driver.executeScript(
      "return [...document.querySelectorAll('.card-tile, .card-board-note')].map((e) => e.classList.contains('card-board-note') ? '|' : e.querySelector('.card-tile-name').textContent).join(' ')",
    );

  async function addCastMember(name) {
    const before = (await tileNames()).length;
    await press("add someone");
    await waitFor(async () => (await tileNames()).length === before + 1, { what: "the new card" });
    const focused = await driver.switchTo().activeElement();
    assert.equal(await focused.getAttribute("class"), "cast-name");
    if (name) await focused.sendKeys(name);
  }

  test("three cast members are added, and dragging the first onto the third puts it last", async () => {
    await press("Meet the cast");
    await find(".card-grid");
    for (const name of ["Ann", "Ben", "Cy"]) await addCastMember(name);
    await waitFor(async () => (await tileNames()).join(" ") === "Ann Ben Cy", { what: "three cards" });

    const offset = await pageOffset(app);
    const tiles = await driver.findElements(By.css(".card-tile"));
    await driver.executeScript(`
      window.__overThird = 0;
      arguments[0].addEventListener("dragover", () => { window.__overThird += 1; }, true);`, tiles[2]);
    await dragInPage(app, await centreOf(app, tiles[0], offset), await centreOf(app, tiles[2], offset), async () =>
      (await driver.executeScript("return window.__overThird")) > 1,
    );
    await waitFor(async () => (await tileNames()).join(" ") === "Ben Cy Ann", { what: "Ann moved last" });
    await stored((book) => book.cast.map((m) => `${m.name}@${m.position}`).join(" ") === "Ben@0 Cy@1 Ann@2", "the new order");
  });

  test("deleting the selected card asks first, then selects the first card", async () => {
    assert.equal(await value(".cast-name"), "Cy");
    await press("More options for Cy");
    await press("Delete");
    const question = await find(".card-menu-question-text");
    assert.equal(await question.getText(), "Deleting Cy here also removes them from Notes. Continue?");
    assert.deepEqual(await tileNames(), ["Ben", "Cy", "Ann"]);
    await press("Yes");
    await waitFor(async () => (await tileNames()).join(" ") === "Ben Ann", { what: "Cy gone" });
    await waitFor(async () => (await value(".cast-name")) === "Ben", { what: "Ben selected" });
    const book = await stored((b) => b.cast.length === 2 && b, "the deletion");
    assert.equal(book.selectedCastId, book.cast[0].id);
  });

  test("the board divider sits after the fourth card that counts", async () => {
    await addCastMember("");
    for (const name of ["Dee", "Eve", "Fay"]) await addCastMember(name);
    await waitFor(async () => (await gridOrder()) === "Ben Ann Unnamed Dee Eve | Fay", { what: "the divider after Eve" });
    assert.deepEqual(await texts(".card-board-note"), ["the first four appear on your Board"]);
  });

  test("the world page, and both pages in another style", async () => {
    await press("Build the world");
    await press("add a place");
    await (await driver.switchTo().activeElement()).sendKeys("The old harbour");
    await (await find("#world-role")).sendKeys("Where the map leads");
    await stored((book) => book.world[0]?.name === "The old harbour", "the place");
    await windowShot("world-page-black");
    await chooseStyle(2);
    await waitFor(async () => (await driver.executeScript("return document.documentElement.dataset.notebook")) === "claret", {
      what: "the Claret style",
    });
    await windowShot("world-page-claret");
    await press("Cast");
    await find(".cast-photo");
    await windowShot("cast-page-claret");
  });
});

// Answers of many lines on the card pages, stored and typed, in a program of its own.
describe("long answers on the card pages", () => {
  let app;
  let driver;
  let file;
  const session = useSession({ notebook: { title: "Long Lines" }, file: "Harbour Lights.vesperline" }, (started) => ({ app, driver, file } = started));

  const { find, press, stored, windowShot } = pageHelpers(session);
  const tab = async (name) =>
    (
      await waitFor(async () => (await driver.findElements(By.xpath(`//nav[@aria-label="Notebook sections"]//button[normalize-space()="${name}"]`)))[0], {
        what: `the tab ${name}`,
      })
    ).click();

  /**
   * The lines of a text area as the page shows them: for each line whether it can be seen now,
   * inside the text area's box and inside the part of its page's column that shows in the window;
   * and how much of its text the text area keeps out of its box. `lines`: how many lines its text
   * has, when the text area may be higher than its text (else counted from its text's height).
   */
  const linesOf = (css, lines = null) =>
    driver.executeScript(
      `const [css, lines] = arguments;
       const area = document.querySelector(css);
       const column = area.closest(".inside-page-scroll").getBoundingClientRect();
       const box = area.getBoundingClientRect();
       const scale = box.height / area.offsetHeight;
       const style = getComputedStyle(area);
       const px = (name) => parseFloat(style.getPropertyValue(name));
       const count = lines ?? Math.round((area.scrollHeight - px("padding-top") - px("padding-bottom")) / px("line-height"));
       const first = box.top + (px("border-top-width") + px("padding-top") - area.scrollTop) * scale;
       const top = Math.max(box.top, column.top, 0) - 0.5;
       const bottom = Math.min(box.bottom, column.bottom, innerHeight) + 0.5;
       const seen = Array.from({ length: count }, (_, i) =>
         first + i * px("line-height") * scale >= top && first + (i + 1) * px("line-height") * scale <= bottom);
       const scroller = area.closest(".inside-page-scroll");
       return { count, seen, kept: area.scrollHeight - area.clientHeight, scroll: scroller.scrollTop,
                atEnd: scroller.scrollTop + scroller.clientHeight >= scroller.scrollHeight - 1 };`,
      css,
      lines,
    );

  /** The lines of the text area seen while the wheel turns the page from its top to its end. */
  async function linesReached(css, lines = null) {
    const offset = await pageOffset(app);
    // The pointer rests on the middle of the page's column where it shows in the window.
    const middle = await driver.executeScript(
      `const column = document.querySelector(arguments[0]).closest(".inside-page-scroll");
       column.scrollTop = 0;
       const box = column.getBoundingClientRect();
       return [box.left + box.width / 2, (Math.max(box.top, 0) + Math.min(box.bottom, innerHeight)) / 2];`,
      css,
    );
    await app.pointTo(Math.round(middle[0] + offset.x), Math.round(middle[1] + offset.y));
    const reached = new Set();
    for (let turn = 0; turn < 60; turn += 1) {
      const { seen, kept, scroll, atEnd } = await linesOf(css, lines);
      assert.equal(kept, 0, `${css} keeps none of its text out of its box`);
      seen.forEach((shown, i) => shown && reached.add(i));
      if (atEnd) break;
      await app.x("xdotool", "click", "5");
      await waitFor(async () => (await linesOf(css, lines)).scroll !== scroll, { what: `the wheel to turn ${css}'s page on from ${scroll}` });
    }
    return { count: (await linesOf(css, lines)).count, reached: [...reached].sort((a, b) => a - b) };
  }

  const SIX = ["The harbour at dawn,", "gulls over the slipway,", "tar and rope,", "a bell from the chapel,", "the ferry's horn,", "and nobody on the quay."];
  const LONG = "she wants the lighthouse keeper to admit what he saw on the night of the storm, ".repeat(4).trim();

  test("a stored six-line description and long cast answers show every line", async () => {
    const at = "2026-01-01T00:00:00.000Z";
    const place = { id: "p1", createdAt: at, updatedAt: at, name: "Harbour", role: "Where it starts", image: null, position: 0, description: SIX.join("\n") };
    const member = {
      id: "c1", createdAt: at, updatedAt: at, name: "Ada", role: "pilot", image: null, position: 0, playedBy: "",
      wantsMost: LONG, internalConflict: LONG, externalConflict: LONG,
    };
    const book = { ...(await storedBook(file)), vowletScreenSeen: true, world: [place], selectedPlaceId: "p1", cast: [member], selectedCastId: "c1" };
    await storeBook(file, book);
    await app.key("ctrl+shift+o");
    await (await find(".start-recent-item")).click();
    await find("h1.fresh-title");
    await press("Open Notebook");
    await find(".story-steps");
    await tab("WORLD");
    await find("#world-description");
    const description = await linesReached("#world-description", SIX.length);
    assert.deepEqual(description, { count: 6, reached: [0, 1, 2, 3, 4, 5] });
    await windowShot("world-page-long-description");
    await tab("CAST");
    for (const key of ["wantsMost", "internalConflict", "externalConflict"]) {
      const answer = await linesReached(`#cast-${key}`);
      assert.ok(answer.count >= 3, `${key} runs over ${answer.count} lines`);
      assert.deepEqual(answer.reached, [...Array(answer.count).keys()], key);
    }
    await windowShot("cast-page-long-answers");
  });

  test("a six-line description typed keeps the line being written in sight, and every line after", async () => {
    await tab("WORLD");
    await press("add a place");
    await (await driver.switchTo().activeElement()).sendKeys("Chapel");
    const field = await find("#world-description");
    await field.click();
    for (const [i, line] of SIX.entries()) {
      await driver.switchTo().activeElement().sendKeys(i === 0 ? line : Key.ENTER + line);
      const shown = await waitFor(
        async () => {
          const { seen, kept } = await linesOf("#world-description", i + 1);
          return kept === 0 && seen[i] && seen;
        },
        { what: `line ${i + 1} in sight while typing` },
      ).catch(async (error) => assert.fail(`${error.message}: ${JSON.stringify(await linesOf("#world-description", i + 1))}`));
      assert.ok(shown[i]);
    }
    await stored((book) => book.world.some((p) => p.name === "Chapel" && p.description === SIX.join("\n")), "the typed description");
    assert.deepEqual(await linesReached("#world-description", SIX.length), { count: 6, reached: [0, 1, 2, 3, 4, 5] });
  });
});

// A picture dropped from the desktop onto a card, in a program of its own.
describe("a card's picture from the desktop", () => {
  let app;
  let driver;
  let file;
  let dragSource;
  let source;
  const session = useSession(HARBOUR_LIGHTS, async (started) => {
    ({ app, driver, file } = started);
    started.atEnd(() => source?.kill());
    dragSource = await buildDragSource();
  });

  const { find, press, value, stored, windowShot } = pageHelpers(session);

  test("a picture dropped from the desktop onto a card is stored once, as WebP, just after a card was reordered in the page", async () => {
    await press("Open the Notebook");
    await press("We love hills.");
    await press("Set my vowlet");
    await find(".story-steps");
    await press("Meet the cast");
    await press("add someone");
    await (await driver.switchTo().activeElement()).sendKeys("Ben");
    await waitFor(async () => (await value(".cast-name")) === "Ben", { what: "Ben named" });
    // A card reordered in the page just before: its drop is not taken for the desktop's.
    await press("add someone");
    await (await driver.switchTo().activeElement()).sendKeys("Cy");
    const tileNames = () => driver.executeScript("return [...document.querySelectorAll('.card-tile-name')].map((e) => e.textContent).join(' ')");
    await waitFor(async () => (await tileNames()) === "Ben Cy", { what: "two cards" });
    const tiles = await driver.findElements(By.css(".card-tile"));
    await driver.executeScript(`
      window.__overSecond = 0;
      arguments[0].addEventListener("dragover", () => { window.__overSecond += 1; }, true);`, tiles[1]);
    const offset = await pageOffset(app);
    await dragInPage(app, await centreOf(app, tiles[0], offset), await centreOf(app, tiles[1], offset), async () =>
      (await driver.executeScript("return window.__overSecond")) > 1,
    );
    await waitFor(async () => (await tileNames()) === "Cy Ben", { what: "Ben moved last" });
    await (await driver.findElements(By.css(".card-tile")))[1].click();
    await waitFor(async () => (await value(".cast-name")) === "Ben", { what: "Ben selected" });
    const picture = join(app.home, "harbour.png");
    await writeFile(picture, pngPicture(320, 240));
    const photo = await find(".cast-photo");
    await driver.executeScript(`
      window.__overPhoto = 0;
      arguments[0].addEventListener("dragover", () => { window.__overPhoto += 1; }, true);`, photo);
    source = await dragFromDesktop(app, dragSource, [picture], await centreOf(app, photo, offset), async () =>
      (await driver.executeScript("return window.__overPhoto")) > 1,
    );
    const shown = await find(".cast-photo:not(.is-empty) img");
    await driver.executeAsyncScript("const done = arguments[1]; arguments[0].decode().then(() => done(true), () => done(false));", shown);
    const ben = (b) => b.cast.find((member) => member.name === "Ben");
    const book = await stored((b) => ben(b)?.image && b, "the picture");
    await waitFor(async () => (await sqlite(file, "SELECT count(*) FROM images")).trim() === "1", { what: "the stored picture" });
    const rows = (await sqlite(file, "SELECT id, mime, length(bytes) FROM images")).trim().split("\n");
    assert.equal(rows.length, 1);
    const [id, mime, size] = rows[0].split("|");
    assert.equal(id, ben(book).image);
    assert.equal(mime, "image/webp");
    assert.ok(Number(size) > 0);
    assert.equal((await sqlite(file, "SELECT hex(substr(bytes, 9, 4)) FROM images")).trim(), "57454250");
    source.kill();
    await windowShot("cast-page-black");

  });
});
