// The page's web process ending unexpectedly (here: killed, as a crash of its GL driver ends it)
// leaves no empty window: the document is loaded again on its start screen with a notice saying
// so, the notebook that was open is intact, and a window the page had made the focus panel is the
// main window again. WebDriver ends its session, and the program with it, when the page's process
// dies, so these tests run the program without it, reading the shell's event log, the page as the
// desktop's accessibility interface shows it (its title, focus and alerts) and the window as the X
// server has it, and reach the page with the keyboard and the dialog seam.
import { after, describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFile, spawn } from "node:child_process";
import { mkdir, mkdtemp, readFile, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { promisify } from "node:util";
import {
  PROGRAM,
  PROGRAM_WINDOW_NAME,
  SHOTS,
  endGroup,
  focusWindow,
  moveWindow,
  startAccessibilityBus,
  startWindowManager,
  startXvfb,
  waitFor,
  xClient,
} from "./support/app.mjs";
import { bookDocument } from "./support/book_document.mjs";
import { pageAccessible } from "./support/desktop_accessibility.mjs";
import { gateway } from "./support/gateway.mjs";
import { sqlite } from "./support/notebook.mjs";

const run = promisify(execFile);
// What the notebook file holds: its check, its state and its history, as sqlite3 reads them.
const contents = async (file) => ({
  check: await sqlite(file, "PRAGMA integrity_check"),
  state: await sqlite(file, "SELECT state FROM book WHERE id = 1"),
  history: await sqlite(file, "SELECT count(*), max(seq) FROM history"),
});

// The page's own texts: the document's title on a screen, and the notice of a page started again.
const title = (screen) => `${screen} · VESPERLINE`;
const RESTARTED =
  "The page stopped unexpectedly and was started again. Your notebook file is safe; changes made in the last moments before may not have been saved.";

// The program started for automation but without WebDriver, on its own display (with openbox when
// `windowManager`) and its own accessibility bus, in fresh folders under `root`; every process group
// it needs goes to `groups`.
async function launch(root, groups, { windowManager = false } = {}) {
  const seam = join(root, "seam");
  await mkdir(seam);
  const xvfb = await startXvfb();
  groups.push(xvfb.pgid);
  const env = {
    ...process.env,
    DISPLAY: xvfb.display,
    HOME: root,
    XDG_DATA_HOME: join(root, "data"),
    XDG_CONFIG_HOME: join(root, "config"),
    XDG_CACHE_HOME: join(root, "cache"),
    VESPERLINE_E2E_DIR: seam,
    WEBKIT_DISABLE_COMPOSITING_MODE: "1",
  };
  delete env.DBUS_SESSION_BUS_ADDRESS;
  const x = (command, ...args) => xClient(env, command, ...args);
  if (windowManager) await startWindowManager(env, groups);
  await startAccessibilityBus(env, groups);
  const program = spawn(PROGRAM, ["--automation"], { env, detached: true, stdio: "ignore" });
  groups.push(program.pid);
  const events = async () => {
    try {
      return (await readFile(join(seam, "events.log"), "utf8")).split("\n").filter(Boolean).map((l) => JSON.parse(l));
    } catch {
      return [];
    }
  };
  const listens = async () => (await events()).filter((e) => e.listen === "close-requested").length;
  await waitFor(async () => (await listens()) === 1, { timeout: 60_000, what: "the page to start" });
  const window = async () => (await x("xdotool", "search", "--onlyvisible", "--name", PROGRAM_WINDOW_NAME)).trim().split("\n")[0];
  return {
    display: xvfb.display,
    env,
    seam,
    program,
    events,
    listens,
    x,
    window,
    /** The page as the accessibility interface shows it (see pageAccessible), once it has loaded. */
    page: () => waitFor(() => pageAccessible(env), { timeout: 60_000, what: "the page's accessible document" }),
    /** Waits until the page shows the screen `screen` (its document's title names it). */
    async showing(screen) {
      await waitFor(async () => (await this.page()).title === title(screen), { timeout: 60_000, what: `the page's screen ${screen}` });
    },
    /** Presses keys on window main, focused first. */
    async key(keys) {
      await focusWindow(x, await window());
      await x("xdotool", "key", "--clearmodifiers", keys);
    },
    /** Presses Tab (Shift+Tab with `back`) until the page's focus is on the control named `name`;
     *  fails naming what Tab went through when it does not get there. */
    async tabTo(name, { back = false } = {}) {
      const passed = [];
      for (;;) {
        const { focused } = await this.page();
        if (focused?.name === name) return;
        const now = JSON.stringify(focused);
        assert.ok(!passed.includes(now) && passed.length < 40, `Tab does not reach "${name}"; it went through ${passed.join(", ")}`);
        passed.push(now);
        await this.key(back ? "shift+Tab" : "Tab");
        await waitFor(async () => JSON.stringify((await this.page()).focused) !== now, { what: `the focus to move on from ${now}` });
      }
    },
    /** Opens a notebook through File → Open, the dialog answered through the seam. */
    async open(file) {
      await writeFile(join(seam, "dialog-answer.json"), JSON.stringify({ choose: file }));
      await this.key("ctrl+o");
      // Open once the page has set the Notebook menu for it (its style items enabled).
      await waitFor(async () => {
        const log = await events();
        const opened = log.findIndex((e) => e.command === "book_open");
        return opened >= 0 && log.slice(opened).some((e) => Array.isArray(e.menu) && JSON.stringify(e.menu).includes('"enabled":true'));
      }, { what: "the notebook to open" });
      await this.showing("Cover");
    },
    /** Kills the page's web process. */
    async killPage() {
      const { stdout } = await run("pgrep", ["-P", String(program.pid), "WebKitWebProc"]);
      const pid = stdout.trim().split("\n")[0];
      assert.ok(pid, "the program has a web process");
      await run("kill", ["-KILL", pid]);
      await waitFor(async () => (await events()).some((e) => e["page-lost"] === "reloaded"), { what: "the reload" });
    },
    async shot(name) {
      await mkdir(SHOTS, { recursive: true });
      const file = join(SHOTS, `${name}.png`);
      await x("import", "-window", "root", file);
      return file;
    },
  };
}

describe("the page's web process ends", () => {
  const groups = [];
  const roots = [];
  let root;
  after(async () => {
    for (const pgid of groups.reverse()) await endGroup(pgid);
    for (const folder of roots) await rm(folder, { recursive: true, force: true });
  });

  // A notebook made through the gateway, as the page makes one.
  async function notebook(env, fields) {
    const file = join(root, `${fields.workingTitle}.vesperline`);
    const state = JSON.stringify(bookDocument(fields));
    const made = await gateway(env, "book_create", { path: file, state, at: "2026-03-01T10:00:00.000Z", replace: false });
    assert.deepEqual(made, { ok: file });
    return file;
  }

  // The window as the X server and the window manager have it: its place and size, whether it is
  // kept above, and its minimum size.
  async function windowState(app) {
    const id = await app.window();
    const geometry = Object.fromEntries(
      (await app.x("xdotool", "getwindowgeometry", "--shell", id)).trim().split("\n").map((line) => line.split("=")),
    );
    const minimum = /minimum size: (\d+) by (\d+)/.exec(await app.x("xprop", "-id", id, "WM_NORMAL_HINTS"));
    return {
      x: Number(geometry.X),
      y: Number(geometry.Y),
      width: Number(geometry.WIDTH),
      height: Number(geometry.HEIGHT),
      above: (await app.x("xprop", "-id", id, "_NET_WM_STATE")).includes("_NET_WM_STATE_ABOVE"),
      minimum: minimum ? `${minimum[1]}x${minimum[2]}` : null,
    };
  }

  test("the start screen comes back with a notice, and the notebook that was open is intact", async () => {
    root = await mkdtemp(join(tmpdir(), "vesperline-crash-"));
    roots.push(root);
    const app = await launch(root, groups);
    await app.showing("Your Notebooks");
    assert.deepEqual((await app.page()).alerts, [], "the start screen shows no notice at first");

    // A notebook with a story and notes, opened through File → Open.
    const file = await notebook(app.env, { workingTitle: "Salt Road", author: "Ada", story: { sentence: "A road of salt." } });
    const stored = await contents(file);
    assert.equal(stored.check, "ok");
    await app.open(file);

    await app.killPage();
    await waitFor(async () => (await app.listens()) === 2, { timeout: 60_000, what: "the page to start again" });
    // The start screen again, with the notice that says what happened.
    await app.showing("Your Notebooks");
    await waitFor(async () => (await app.page()).alerts.some((text) => text.includes(RESTARTED)), {
      what: "the notice of the page started again",
    }).catch(async () => assert.fail(`the notice does not show; the page's alerts: ${JSON.stringify((await app.page()).alerts)}`));
    await app.shot("page-restarted");
    assert.equal(app.program.exitCode, null, "the program runs on");
    assert.deepEqual(await contents(file), stored, "the notebook file is as it was");
  });

  test("in focus mode, the shell gives the window back: not kept above, its minimum, its size and place", async () => {
    root = await mkdtemp(join(tmpdir(), "vesperline-crash-"));
    roots.push(root);
    const app = await launch(root, groups, { windowManager: true });
    await moveWindow(app.x, await app.window(), 130, 60);
    const main = await windowState(app);
    assert.equal(main.above, false);
    assert.ok(main.minimum, "the main window has its minimum size");

    // The board through the top bar's place Board, reached with Tab; then focus mode through the
    // board's top bar's Focus, reached with Shift+Tab from the board's title, where the board puts
    // the focus.
    await app.open(await notebook(app.env, { workingTitle: "Night Ferry" }));
    await app.tabTo("Board");
    await app.key("Return");
    await app.showing("Board");
    await app.tabTo("Focus", { back: true });
    await app.key("Return");
    await waitFor(async () => {
      const state = await windowState(app);
      return state.above && state.width === 380;
    }, { what: "the focus panel kept above" });

    await app.killPage();
    const given = await waitFor(async () => {
      const state = await windowState(app);
      return JSON.stringify(state) === JSON.stringify(main) && state;
    }, { what: `the main window back as ${JSON.stringify(main)}` }).catch(async () => windowState(app));
    assert.deepEqual(given, main);
    await waitFor(async () => (await app.listens()) === 2, { timeout: 60_000, what: "the page to start again" });
    await app.showing("Your Notebooks");
    await app.shot("page-lost-in-focus-mode");
  });
});
