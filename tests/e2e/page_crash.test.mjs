// The page's web process ending unexpectedly (here: killed, as a crash of its GL driver ends it)
// leaves no empty window: the document is loaded again on its start screen with a notice saying
// so, and the notebook that was open is intact. WebDriver ends its session when the page's process
// dies, so this test runs the program without it, reading the shell's event log and the screen,
// and opens the notebook with the keyboard and the dialog seam.
import { after, describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFile, spawn } from "node:child_process";
import { mkdir, mkdtemp, readFile, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { promisify } from "node:util";
import { PROGRAM, SHOTS, endGroup, startXvfb, waitFor } from "./support/app.mjs";
import { bookDocument } from "./support/book_document.mjs";

const run = promisify(execFile);
// The gateway as the page calls it, built beside the program.
const GATEWAY_DRIVER = join(dirname(PROGRAM), "../../tests/tools/gateway_driver");

async function gateway(env, cmd, args) {
  const child = spawn(GATEWAY_DRIVER, [], { env, stdio: ["pipe", "pipe", "ignore"] });
  let out = "";
  child.stdout.on("data", (d) => (out += d));
  child.stdin.end(`${JSON.stringify({ cmd, args })}\n`);
  await new Promise((resolve) => child.on("close", resolve));
  return JSON.parse(out.split("\n")[0]);
}

// What the notebook file holds: its check, its state and its history, as sqlite3 reads them.
const sqlite = async (file, sql) => (await run("sqlite3", ["-readonly", file, sql])).stdout.trim();
const contents = async (file) => ({
  check: await sqlite(file, "PRAGMA integrity_check"),
  state: await sqlite(file, "SELECT state FROM book WHERE id = 1"),
  history: await sqlite(file, "SELECT count(*), max(seq) FROM history"),
});

describe("the page's web process ends", () => {
  const groups = [];
  let root;
  after(async () => {
    for (const pgid of groups.reverse()) await endGroup(pgid);
    if (root) await rm(root, { recursive: true, force: true });
  });

  test("the start screen comes back with a notice, and the notebook that was open is intact", async () => {
    root = await mkdtemp(join(tmpdir(), "vesperline-crash-"));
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
    await mkdir(SHOTS, { recursive: true });
    const shot = async (name) => {
      const file = join(SHOTS, `${name}.png`);
      await run("import", ["-display", xvfb.display, "-window", "root", file]);
      return file;
    };
    await new Promise((resolve) => setTimeout(resolve, 1500));
    const before = await shot("page-before-crash");

    // A notebook with a story and notes, opened through File → Open.
    const file = join(root, "Salt Road.vesperline");
    const state = JSON.stringify(bookDocument({ workingTitle: "Salt Road", author: "Ada", story: { sentence: "A road of salt." } }));
    const made = await gateway(env, "book_create", { path: file, state, at: "2026-03-01T10:00:00.000Z", replace: false });
    assert.deepEqual(made, { ok: file });
    const stored = await contents(file);
    assert.equal(stored.check, "ok");
    await writeFile(join(seam, "dialog-answer.json"), JSON.stringify({ choose: file }));
    const xenv = { ...process.env, DISPLAY: xvfb.display };
    const { stdout: windows } = await run("xdotool", ["search", "--onlyvisible", "--name", "^VESPERLINE$"], { env: xenv });
    const window = windows.trim().split("\n")[0];
    await run("xdotool", ["windowfocus", "--sync", window], { env: xenv });
    await run("xdotool", ["key", "--clearmodifiers", "ctrl+o"], { env: xenv });
    await waitFor(async () => (await events()).some((e) => e.command === "book_open"), { what: "the notebook to open" });
    await new Promise((resolve) => setTimeout(resolve, 1000));

    const { stdout } = await run("pgrep", ["-P", String(program.pid), "WebKitWebProc"]);
    const pid = stdout.trim().split("\n")[0];
    assert.ok(pid, "the program has a web process");
    await run("kill", ["-KILL", pid]);

    await waitFor(async () => (await events()).some((e) => e["page-lost"] === "reloaded"), { what: "the reload" });
    await waitFor(async () => (await listens()) === 2, { timeout: 60_000, what: "the page to start again" });
    await new Promise((resolve) => setTimeout(resolve, 1500));
    const after = await shot("page-restarted");
    // The notice line, at the bottom of the page, is the one difference from the start screen.
    const notice = "500x80+550+700";
    const differing = await run("compare", ["-metric", "AE", "-fuzz", "5%", `${before}[${notice}]`, `${after}[${notice}]`, "null:"]).then(
      (r) => r.stderr,
      (error) => error.stderr,
    );
    assert.ok(Number.parseFloat(differing) > 500, `the notice shows (${differing} pixels differ)`);
    assert.equal(program.exitCode, null, "the program runs on");
    assert.deepEqual(await contents(file), stored, "the notebook file is as it was");
  });
});
