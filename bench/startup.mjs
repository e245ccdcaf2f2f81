// Start-up to the page's first rendered frame, and resident memory, of the program beside a bare
// WebKitGTK window that loads one static page from a custom scheme. Both paint the same way: without
// accelerated compositing when the machine has no GPU render node, WebKit's default otherwise (the
// baseline says which it used, and the run stops if that is not the program's). Each is started
// RUNS times (after one unmeasured start) under one Xvfb, alternating; medians and their ratios are
// printed. Run through bench/startup.sh.
import { spawn } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, readdirSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

const [program, baseline] = process.argv.slice(2);
const RUNS = Number(process.env.RUNS ?? 7);
const SETTLE_MS = 1500;
// The program's own rule (choose_acceleration): compositing only with a GPU render node.
let compositingSaid = false;
const COMPOSITING = existsSync("/dev/dri") && readdirSync("/dev/dri").some((name) => name.startsWith("renderD")) ? "on" : "off";

function startXvfb() {
  return new Promise((resolve, reject) => {
    const xvfb = spawn("Xvfb", ["-displayfd", "3", "-screen", "0", "1600x1000x24", "-nolisten", "tcp"], {
      stdio: ["ignore", "ignore", "ignore", "pipe"],
    });
    let text = "";
    xvfb.stdio[3].on("data", (d) => {
      text += d;
      if (text.includes("\n")) resolve({ xvfb, display: `:${text.trim()}` });
    });
    xvfb.once("exit", (code) => reject(new Error(`Xvfb exited with ${code}`)));
  });
}

// Resident memory of a process and all its descendants, in KiB.
function treeRss(root) {
  const parents = new Map();
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, "utf8");
      parents.set(Number(entry), Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]));
    } catch {
      // The process ended between the listing and the reading: it is in no tree.
    }
  }
  const tree = new Set([root]);
  let grew = true;
  while (grew) {
    grew = false;
    for (const [pid, parent] of parents) {
      if (tree.has(parent) && !tree.has(pid)) {
        tree.add(pid);
        grew = true;
      }
    }
  }
  let total = 0;
  const parts = [];
  for (const pid of tree) {
    try {
      const status = readFileSync(`/proc/${pid}/status`, "utf8");
      const kib = Number(/VmRSS:\s+(\d+)/.exec(status)?.[1] ?? 0);
      const name = /Name:\s+(\S+)/.exec(status)?.[1];
      total += kib;
      parts.push(`${name} ${Math.round(kib / 1024)}`);
    } catch {
      // The process ended since the tree was found: it holds no memory.
    }
  }
  return { total, parts };
}

function once(binary, env) {
  return new Promise((resolve, reject) => {
    const started = process.hrtime.bigint();
    const child = spawn(binary, [], { env, stdio: ["ignore", "pipe", "ignore"] });
    let out = "";
    const timer = setTimeout(() => {
      child.kill("SIGKILL");
      reject(new Error(`${binary}: no first frame within 60 s`));
    }, 60_000);
    child.stdout.on("data", (d) => {
      out += d;
      const mode = /compositing (on|off)/.exec(out);
      if (mode) compositingSaid = true;
      if (mode && mode[1] !== COMPOSITING) {
        child.kill("SIGKILL");
        clearTimeout(timer);
        reject(new Error(`${binary} painted with compositing ${mode[1]}, the program with compositing ${COMPOSITING}`));
        return;
      }
      const match = /first-frame (\d+)/.exec(out);
      if (!match || out.includes("#done")) return;
      out += "#done";
      const ms = (Number(match[1]) * 1000 - Number(started)) / 1e6;
      setTimeout(() => {
        const rss = treeRss(child.pid);
        clearTimeout(timer);
        child.once("exit", () => resolve({ ms, rss }));
        child.kill("SIGTERM");
      }, SETTLE_MS);
    });
    child.once("error", reject);
  });
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const { xvfb, display } = await startXvfb();
const home = mkdtempSync(join(tmpdir(), "vesperline-bench-"));
const env = {
  ...process.env,
  DISPLAY: display,
  HOME: home,
  XDG_DATA_HOME: join(home, "data"),
  XDG_CACHE_HOME: join(home, "cache"),
  XDG_CONFIG_HOME: join(home, "config"),
  VESPERLINE_REPORT_FIRST_FRAME: "1",
};
try {
  const results = { program: [], baseline: [] };
  await once(program, env);
  await once(baseline, env);
  for (let i = 0; i < RUNS; i++) {
    results.program.push(await once(program, env));
    results.baseline.push(await once(baseline, env));
  }
  const summary = {};
  for (const [name, runs] of Object.entries(results)) {
    const ms = median(runs.map((r) => r.ms));
    const rss = median(runs.map((r) => r.rss.total)) / 1024;
    summary[name] = { ms, rss };
    const sample = runs.find((r) => r.rss.total / 1024 === rss) ?? runs[0];
    console.log(
      `${name.padEnd(8)} first frame: median ${ms.toFixed(0)} ms (runs: ${runs.map((r) => r.ms.toFixed(0)).join(", ")}); ` +
        `resident memory: median ${rss.toFixed(0)} MiB (${sample.rss.parts.join(", ")} MiB)`,
    );
  }
  if (compositingSaid) console.log(`compositing ${COMPOSITING} in both`);
  console.log(`ratio    first frame ${(summary.program.ms / summary.baseline.ms).toFixed(2)}× the baseline (goal ≤ 1.3×); ` +
    `memory ${(summary.program.rss / summary.baseline.rss).toFixed(2)}× (goal ≤ 1.2×)`);
} finally {
  xvfb.kill("SIGTERM");
  rmSync(home, { recursive: true, force: true });
}
