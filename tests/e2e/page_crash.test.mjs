// The page's web process ending unexpectedly (here: killed, as a crash of its GL driver ends it)
// leaves no empty window: the document is loaded again on its start screen with a notice saying
// so. WebDriver ends its session when the page's process dies, so this test runs the program
// without it, reading the shell's event log and the screen.
import { after, describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFile, spawn } from "node:child_process";
import { mkdir, mkdtemp, readFile, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { promisify } from "node:util";
import { PROGRAM, SHOTS, endGroup, startXvfb, waitFor } from "./support/app.mjs";

const run = promisify(execFile);

describe("the page's web process ends", () => {
  const groups = [];
  let root;
  after(async () => {
    for (const pgid of groups.reverse()) await endGroup(pgid);
    if (root) await rm(root, { recursive: true, force: true });
  });

  test("the start screen comes back with a notice", async () => {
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
  });
});
