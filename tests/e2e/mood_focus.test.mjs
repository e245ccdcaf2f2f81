// The mood board, the board and focus mode in the real program, with openbox as window manager:
// pictures picked through the file chooser and dropped from the desktop, the board's rows and a drag on
// it, the focus panel kept on top at the right of the work area, its timer, and the way back to a
// maximised window. Leaves screenshots of the mood board, the board and the focus panel under
// build/e2e-shots.
import { describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { mkdir } from "node:fs/promises";
import { join } from "node:path";
import { promisify } from "node:util";
import { By, Key } from "selenium-webdriver";
import { PROGRAM_WINDOW_NAME, SHOTS, waitFor } from "./support/app.mjs";
import { buildDragSource, centreOf, dragFromDesktop, dragInPage, pageOffset } from "./support/desktop.mjs";
import { focusPanelFitted } from "./support/focus_window.mjs";
import { sqlite, storedBook } from "./support/notebook.mjs";
import { useSession } from "./support/session.mjs";

const run = promisify(execFile);

describe("mood board, board and focus mode", () => {
  let app;
  let driver;
  let file;
  let dragSource;
  let source;
  const pictures = [];
  let find, press, texts;

  useSession({ windowManager: true, notebook: { title: "Night Ferry" } }, async (session) => {
    ({ app, driver, file } = session);
    ({ find, press, texts } = session.pages);
    session.atEnd(() => source?.kill());
    dragSource = await buildDragSource();
    // Under the window manager more than one window may carry the program's name (a drag leaves a
    // small one behind): window main is the largest of them.
    app.windowId = async () => {
      const ids = await waitFor(
        async () => (await app.x("xdotool", "search", "--onlyvisible", "--name", PROGRAM_WINDOW_NAME)).trim().split("\n").filter(Boolean),
        { what: "the window main" },
      );
      let best = { id: ids[0], area: -1 };
      for (const id of ids) {
        const text = await app.x("xdotool", "getwindowgeometry", "--shell", id).catch(() => "");
        const values = Object.fromEntries(text.trim().split("\n").map((line) => line.split("=")));
        const area = Number(values.WIDTH) * Number(values.HEIGHT);
        if (area > best.area) best = { id, area };
      }
      return best.id;
    };
    const colours = ["#b43c28", "#2f6b52", "#234a7a", "#c9a227", "#5b3a78", "#8a6236"];
    for (const [index, colour] of colours.entries()) {
      const picture = join(app.home, `mood-${index}.png`);
      await run("convert", ["-size", "480x320", `xc:${colour}`, picture]);
      pictures.push(picture);
    }
  });

  const sources = (css) => driver.executeScript("return [...document.querySelectorAll(arguments[0])].map((e) => e.getAttribute('src'))", css);
  const stored = (check, what) => waitFor(async () => check(await storedBook(file)), { what: `${what} in the file` });
  const window = async (command, args = {}) => {
    const reply = await app.invoke(`plugin:window|${command}`, { label: "main", ...args });
    assert.ok(!("error" in reply), `${command}: ${reply.error}`);
    return reply.ok;
  };
  // Maximises the main window and waits for the page to take its new size: a button clicked before
  // that is clicked where it was, and the click can miss it.
  const maximise = async () => {
    await window("maximize");
    await waitFor(() => window("is_maximized"), { what: "the maximised window" });
    const { workArea } = await window("current_monitor");
    await waitFor(async () => (await driver.executeScript("return innerWidth")) >= workArea.size.width - 20, {
      what: "the page across the work area",
    });
  };
  const wmState = async () => app.x("xprop", "-id", await app.windowId(), "_NET_WM_STATE");

  // The window with its frame, as the screen shows it.
  async function windowShot(name) {
    await mkdir(SHOTS, { recursive: true });
    const [{ x, y }, { width, height }] = [await window("outer_position"), await window("outer_size")];
    await app.x("import", "-window", "root", "-crop", `${width}x${height}+${x}+${y}`, "+repage", join(SHOTS, `${name}.png`));
  }

  // Keys pressed on the window once the window manager has made it the active one.
  async function keys(chord) {
    await app.activateWindow(await app.windowId());
    await app.x("xdotool", "key", "--clearmodifiers", chord);
  }

  test("pictures picked through the file chooser and dropped from the desktop are stored once each, as WebP", async () => {
    await press("Open the Notebook");
    await press("Skip for now");
    await press("MOOD");
    await find(".mood-board");

    // The picker's chooser is answered as WebDriver answers a page's file chooser.
    const picker = await find(".mood-board input[type=file]");
    await picker.sendKeys(pictures[0]);
    await waitFor(async () => (await sources(".mood-tile img")).length === 1, { what: "the picked picture" });

    const offset = await pageOffset(app);
    const board = await find(".mood-board");
    await driver.executeScript(`
      window.__overBoard = 0;
      arguments[0].addEventListener("dragover", () => { window.__overBoard += 1; }, true);`, board);
    source = await dragFromDesktop(app, dragSource, [pictures[1]], await centreOf(app, board, offset), async () =>
      (await driver.executeScript("return window.__overBoard")) > 1,
    );
    await waitFor(async () => (await sources(".mood-tile img")).length === 2, { what: "the dropped picture" });
    source.kill();
    source = undefined;

    const book = await stored((b) => b.mood.length === 2 && b, "two mood pictures");
    await waitFor(async () => (await sqlite(file, "SELECT count(*) FROM images")).trim() === "2", { what: "two stored pictures" });
    const rows = (await sqlite(file, "SELECT id, mime, hex(substr(bytes, 1, 4)) || hex(substr(bytes, 9, 4)) FROM images ORDER BY id"))
      .trim()
      .split("\n")
      .map((row) => row.split("|"));
    assert.deepEqual(rows.map(([id]) => id), book.mood.map((m) => m.image).sort());
    for (const [, mime, magic] of rows) {
      assert.equal(mime, "image/webp");
      assert.equal(magic, "5249464657454250");
    }

    // Four more at once, through the picker's several-file choice.
    await picker.sendKeys(pictures.slice(2).join("\n"));
    await waitFor(async () => (await sources(".mood-tile img")).length === 6, { what: "six pictures" });
    assert.deepEqual(await texts(".card-board-note"), ["the first five appear on your Board"]);
    await (await find("#playlist-link")).sendKeys("open.spotify.com/x");
    await find(".mood-mix-error");
    await stored((b) => b.mood.length === 6 && b.playlist.url === "open.spotify.com/x", "six pictures and the link");
    await windowShot("mood-board");
  });

  test("the board shows the first five pictures and the first four people and places; a person dragged onto an empty slot moves there", async () => {
    const moodSources = await sources(".mood-tile img");
    // People and places written into the file, then the notebook opened again.
    await keys("ctrl+shift+o");
    await find(".start-title");
    const card = (name, i) => ({ id: `00000000-0000-4000-8000-00000000000${i}`, createdAt: "2026-01-01T00:00:00.000Z", updatedAt: "2026-01-01T00:00:00.000Z", name, role: "", image: null, position: i });
    const cast = ["Ann", "", "Ben", "Cy"].map((name, i) => ({ ...card(name, i), playedBy: "", wantsMost: "", internalConflict: "", externalConflict: "" }));
    const world = ["Pier", "Lighthouse", "Ferry", "Market", "Chapel"].map((name, i) => ({ ...card(name, i + 4), description: "" }));
    await run("sqlite3", [
      file,
      `UPDATE book SET state = json_set(state, '$.cast', json('${JSON.stringify(cast)}'), '$.world', json('${JSON.stringify(world)}'), '$.vowlet', 'Simplify.', '$.story.sentence', 'A ferry that never docks.') WHERE id = 1`,
    ]);
    await (await find(".start-recent-item")).click();
    await press("Open Notebook");
    await press("Board");
    await find(".board");

    const mosaic = await sources(".board-mosaic img");
    assert.equal(mosaic.length, 5);
    assert.deepEqual(mosaic, moodSources.slice(0, 5));
    assert.deepEqual(await texts(".board-cast .board-name"), ["Ann", "Ben", "Cy"]);
    assert.equal((await driver.findElements(By.css(".board-cast .board-empty"))).length, 1);
    assert.deepEqual(await texts(".board-world .board-name"), ["Pier", "Lighthouse", "Ferry", "Market"]);
    assert.equal(await (await find(".board-vowlet")).getText(), "SIMPLIFY.");
    await windowShot("board");

    const offset = await pageOffset(app);
    const slots = await driver.findElements(By.css(".board-cast .board-slot"));
    await driver.executeScript(`
      window.__overEmpty = 0;
      arguments[0].addEventListener("dragover", () => { window.__overEmpty += 1; }, true);`, slots[3]);
    await dragInPage(app, await centreOf(app, slots[0], offset), await centreOf(app, slots[3], offset), async () =>
      (await driver.executeScript("return window.__overEmpty")) > 1,
    );
    await waitFor(async () => (await texts(".board-cast .board-name")).join(" ") === "Ben Cy Ann", { what: "Ann moved last" });
    await stored((b) => b.cast.map((m) => `${m.name}@${m.position}`).join(" ") === "@0 Ben@1 Cy@2 Ann@3", "the new order");
  });

  test("from a window that is not maximised, focus mode and back gives the window its size and place", async () => {
    assert.equal(await window("is_maximized"), false);
    const [size, place] = [await window("outer_size"), await window("outer_position")];
    await press("Focus");
    await find(".focus-window");
    await waitFor(async () => (await window("outer_size")).width < 500, { what: "the narrow panel" });
    await press("Back to the full Notebook");
    await find(".board");
    await waitFor(async () => JSON.stringify(await window("outer_size")) === JSON.stringify(size), {
      what: `the window's size back at ${JSON.stringify(size)}`,
    });
    assert.deepEqual(await window("outer_position"), place);
  });

  test("the panel fits what it shows when the window manager carries out the resizes late", async () => {
    // The window manager is held up while focus mode is entered and the panel fits itself, longer
    // than the page waits for a resize: the page must not take the size it had for the panel's.
    process.kill(app.windowManager, "SIGSTOP");
    try {
      await press("Focus");
      await find(".focus-window");
      await new Promise((resolve) => setTimeout(resolve, 1500));
    } finally {
      process.kill(app.windowManager, "SIGCONT");
    }
    await waitFor(async () => (await window("outer_size")).width < 500, { what: "the narrow panel" });
    await focusPanelFitted(driver);
    await press("Back to the full Notebook");
    await find(".board");
  });

  test("Focus and Back toggled while the window manager is stopped: the panel ends fitted at the top right, the main window as it was", async () => {
    await driver.executeScript("localStorage.removeItem('vesperline.focusWindowPlace')");
    assert.equal(await window("is_maximized"), false);
    const [size, place] = [await window("outer_size"), await window("outer_position")];
    const { workArea } = await window("current_monitor");
    const topRight = { x: workArea.position.x + workArea.size.width - 392, y: workArea.position.y + 8 };
    const atTopRight = async () => JSON.stringify(await window("outer_position")) === JSON.stringify(topRight);
    // Every step asked of the window manager waits behind the stop, each entry's and leaving's.
    process.kill(app.windowManager, "SIGSTOP");
    const stopped = Date.now();
    try {
      await press("Focus");
      await find(".focus-window");
      await press("Back to the full Notebook");
      await find(".board");
      await press("Focus");
      await find(".focus-window");
      await new Promise((resolve) => setTimeout(resolve, Math.max(0, 6000 - (Date.now() - stopped))));
    } finally {
      process.kill(app.windowManager, "SIGCONT");
    }
    await waitFor(atTopRight, { what: `the panel at the top right of the work area, ${JSON.stringify(topRight)}` });
    await waitFor(async () => (await window("outer_size")).width < 500, { what: "the narrow panel" });
    await focusPanelFitted(driver);
    assert.ok(await atTopRight(), "the panel still at the top right once fitted");

    await press("Back to the full Notebook");
    await find(".board");
    await waitFor(async () => JSON.stringify(await window("outer_size")) === JSON.stringify(size), {
      what: `the window's size back at ${JSON.stringify(size)}`,
    });
    await waitFor(async () => JSON.stringify(await window("outer_position")) === JSON.stringify(place), {
      what: `the window back at ${JSON.stringify(place)}`,
    });
    assert.equal(await window("is_maximized"), false);
    const stored = JSON.parse(await driver.executeScript("return localStorage.getItem('vesperline.focusWindowPlace')"));
    assert.deepEqual(stored, topRight);
  });

  test("focus mode from a maximised window: the narrow panel at the right of the work area, on top; leaving maximises again", async () => {
    await maximise();
    await press("Focus");
    await find(".focus-window");
    const { workArea } = await window("current_monitor");
    const expected = { x: workArea.position.x + workArea.size.width - 392, y: workArea.position.y + 8 };
    await waitFor(async () => {
      const position = await window("outer_position");
      return position.x === expected.x && position.y === expected.y;
    }, { what: "the panel at the top right of the work area" });
    assert.equal((await app.geometry()).width, 380);
    const state = await wmState();
    assert.match(state, /_NET_WM_STATE_ABOVE/);
    assert.doesNotMatch(state, /MAXIMIZED/);
    await waitFor(async () => (await driver.executeScript("return window.innerHeight")) > 400, { what: "the panel's height" });
    // Everything of the panel shows: the body does not scroll.
    await waitFor(
      () => driver.executeScript("const b = document.querySelector('.focus-window-body'); return b.scrollHeight <= b.clientHeight + 1"),
      { what: "the panel fitted to its content" },
    );
    await windowShot("focus-panel");

    await press("Back to the full Notebook");
    await find(".board");
    await waitFor(() => window("is_maximized"), { what: "the window maximised again" });
    await waitFor(async () => !/_NET_WM_STATE_ABOVE/.test(await wmState()), { what: "the keep-above state to go" });
    const place = JSON.parse(await driver.executeScript("return localStorage.getItem('vesperline.focusWindowPlace')"));
    assert.deepEqual(place, expected);
  });

  test("a stored place outside every monitor is not used", async () => {
    await driver.executeScript("localStorage.setItem('vesperline.focusWindowPlace', JSON.stringify({ x: 5000, y: 4000 }))");
    await press("Focus");
    await find(".focus-window");
    const { workArea } = await window("current_monitor");
    await waitFor(async () => {
      const position = await window("outer_position");
      return position.x === workArea.position.x + workArea.size.width - 392 && position.y === workArea.position.y + 8;
    }, { what: "the panel at its default place" });
  });

  test("a one-minute phase ends, stops and shows the mark", async () => {
    await press("20:00 left. Change the timer");
    await (await find(".focus-mode-option:nth-child(3)")).click();
    const minutes = await find(".focus-own-input");
    await minutes.sendKeys(Key.chord(Key.CONTROL, "a"), Key.BACK_SPACE, "1");
    await press("Done");
    await press("Start");
    await find(".focus-clock.is-card.is-running");
    // The page's clock moves a minute on; the timer reads the time afresh on every tick.
    await driver.executeScript("const real = Date.now.bind(Date); Date.now = () => real() + 60_000;");
    await find(".focus-clock.is-card.is-ended");
    assert.equal(await (await find(".focus-clock.is-card .focus-digits")).getText(), "01:00");
    assert.equal((await driver.findElements(By.css(".focus-clock.is-running"))).length, 0);
    await windowShot("focus-panel-phase-end");
    await waitFor(async () => (await driver.findElements(By.css(".focus-clock.is-ended"))).length === 0, {
      timeout: 15_000,
      what: "the mark to go after six seconds",
    });
    const settings = JSON.parse(await driver.executeScript("return localStorage.getItem('vesperline.focus')"));
    assert.deepEqual(settings, { mode: "own", ownFocus: 1, ownBreak: 0 });
    await press("Back to the full Notebook");
    await find(".board");
  });

  test("the page loaded again in focus mode finds the main window: maximised again, not kept above", async () => {
    await maximise();
    await press("Focus");
    await find(".focus-window");
    await waitFor(async () => /_NET_WM_STATE_ABOVE/.test(await wmState()) && !(await window("is_maximized")), {
      what: "the panel kept above",
    });
    await driver.executeScript("location.reload()");
    await find(".start-title");
    await waitFor(() => window("is_maximized"), { what: "the window maximised again" });
    assert.doesNotMatch(await wmState(), /_NET_WM_STATE_ABOVE/);
    const hints = await app.x("xprop", "-id", await app.windowId(), "WM_NORMAL_HINTS");
    assert.match(hints, /minimum size: 1240 by \d+/);
  });
});
