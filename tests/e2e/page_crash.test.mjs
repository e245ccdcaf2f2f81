// The page's web process ending unexpectedly (here: killed, as a crash of its GL driver ends it)
// leaves no empty window: the document is loaded again on its start screen with a notice saying
// so, the notebook that was open is intact, and a window the page had made the focus panel is the
// main window again. WebDriver ends its session, and the program with it, when the page's process
// dies, so these tests run the program without it, reading the shell's event log, the screen and
// the window as the X server has it, and reach the page with the keyboard and the dialog seam.
import { after, describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFile, spawn } from "node:child_process";
import { mkdir, mkdtemp, readFile, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { promisify } from "node:util";
import { PROGRAM, SHOTS, endGroup, focusWindow, moveWindow, startWindowManager, startXvfb, waitFor, xClient } from "./support/app.mjs";
import { bookDocument } from "./support/book_document.mjs";
import { gateway } from "./support/gateway.mjs";
import { sqlite } from "./support/notebook.mjs";

const run = promisify(execFile);
// What the notebook file holds: its check, its state and its history, as sqlite3 reads them.
const contents = async (file) => ({
  check: await sqlite(file, "PRAGMA integrity_check"),
  state: await sqlite(file, "SELECT state FROM book WHERE id = 1"),
  history: await sqlite(file, "SELECT count(*), max(seq) FROM history"),
});

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The program started for automation but without WebDriver, on its own display (with openbox when
// `windowManager`), in fresh folders under `root`; every process group it needs goes to `groups`.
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
  const window = async () => (await x("xdotool", "search", "--onlyvisible", "--name", "^VESPERLINE$")).trim().split("\n")[0];
  return {
    display: xvfb.display,
    env,
    seam,
    program,
    events,
    listens,
    x,
    window,
    /** Presses keys on window main, focused first. */
    async key(...chords) {
      const id = await window();
      await focusWindow(x, id);
      for (const chord of chords) {
        await x("xdotool", "key", "--clearmodifiers", chord);
        await pause(150);
      }
    },
    /** Opens a notebook through File → Open, the dialog answered through the seam. */
    async open(file) {
      const before = await this.shot("before-open");
      await writeFile(join(seam, "dialog-answer.json"), JSON.stringify({ choose: file }));
      await this.key("ctrl+o");
      // Open once the page has set the Notebook menu for it (its style items enabled).
      await waitFor(async () => {
        const log = await events();
        const opened = log.findIndex((e) => e.command === "book_open");
        return opened >= 0 && log.slice(opened).some((e) => Array.isArray(e.menu) && JSON.stringify(e.menu).includes('"enabled":true'));
      }, { what: "the notebook to open" });
      await this.settledAfter(before);
    },
    /** Kills the page's web process. */
    async killPage() {
      const { stdout } = await run("pgrep", ["-P", String(program.pid), "WebKitWebProc"]);
      const pid = stdout.trim().split("\n")[0];
      assert.ok(pid, "the program has a web process");
      await run("kill", ["-KILL", pid]);
      await waitFor(async () => (await events()).some((e) => e["page-lost"] === "reloaded"), { what: "the reload" });
    },
    /** Waits until the screen differs from the screenshot `before` and then holds still over
     *  three screenshots in a row (a second or so: the page has handled the keys sent). */
    async settledAfter(before) {
      const differ = async (a, b) =>
        Number.parseFloat(await run("compare", ["-metric", "AE", a, b, "null:"]).then((r) => r.stderr, (error) => error.stderr)) !== 0;
      let previous = null;
      let still = 0;
      let turn = 0;
      await waitFor(async () => {
        turn += 1;
        const now = await this.shot(`settling-${turn % 2}`);
        still = previous !== null && (await differ(before, now)) && !(await differ(previous, now)) ? still + 1 : 0;
        previous = now;
        return still >= 2;
      }, { interval: 250, what: "the screen to change and hold still" });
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
    await pause(1500);
    const before = await app.shot("page-before-crash");

    // A notebook with a story and notes, opened through File → Open.
    const file = await notebook(app.env, { workingTitle: "Salt Road", author: "Ada", story: { sentence: "A road of salt." } });
    const stored = await contents(file);
    assert.equal(stored.check, "ok");
    await app.open(file);

    await app.killPage();
    await waitFor(async () => (await app.listens()) === 2, { timeout: 60_000, what: "the page to start again" });
    await pause(1500);
    const after = await app.shot("page-restarted");
    // The notice line, at the bottom of the page, is the one difference from the start screen.
    const { x, y } = await windowState(app);
    const notice = `500x80+${x + 550}+${y + 700}`;
    const differing = await run("compare", ["-metric", "AE", "-fuzz", "5%", `${before}[${notice}]`, `${after}[${notice}]`, "null:"]).then(
      (r) => r.stderr,
      (error) => error.stderr,
    );
    assert.ok(Number.parseFloat(differing) > 500, `the notice shows (${differing} pixels differ)`);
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

    // Each screen gives the focus to its title. The board through the top bar's places, after the
    // cover's title, author and WIP number (Notebook, Board); then focus mode through the board's
    // top bar, just before the board's title and vowlet (Focus).
    await app.open(await notebook(app.env, { workingTitle: "Night Ferry" }));
    const cover = await app.shot("focus-before-board");
    await app.key("Tab", "Tab", "Tab", "Tab", "Return");
    await app.settledAfter(cover);
    await app.key("shift+Tab", "shift+Tab", "Return");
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
    await pause(1500);
    await app.shot("page-lost-in-focus-mode");
  });
});
