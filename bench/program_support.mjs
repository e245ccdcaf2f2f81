// What the benchmarks that drive the real program share: making notebooks through the command
// gateway with gateway_driver, and timing File → Open inside the page.

import { spawn } from "node:child_process";

/**
 * Runs gateway_driver (`tool`) over the command lines ({cmd, args} each) with the environment
 * `env`; resolves with its reply lines once every command has succeeded, rejects otherwise.
 */
export function driveGateway(tool, lines, env) {
  return new Promise((resolve, reject) => {
    const child = spawn(tool, [], { env, stdio: ["pipe", "pipe", "inherit"] });
    let out = "";
    child.stdout.setEncoding("utf8");
    child.stdout.on("data", (d) => (out += d));
    child.once("error", reject);
    child.once("exit", (code) => {
      const replies = out.split("\n").filter(Boolean);
      if (code !== 0) return reject(new Error(`gateway_driver exited with ${code}`));
      const failed = replies.find((r) => !r.startsWith('{"ok"'));
      return failed ? reject(new Error(`a command failed: ${failed.slice(0, 200)}`)) : resolve(replies);
    });
    for (const line of lines) child.stdin.write(`${JSON.stringify(line)}\n`);
    child.stdin.end();
  });
}

/**
 * Makes the page time each File → Open from the menu's event reaching it to the new cover's title
 * in the document (the test's answer to the open dialog included). Before each open, set
 * `window.__openTitle` to the title expected; `takeOpenTime` then gives that open's milliseconds.
 */
export function watchFileOpens(driver) {
  return driver.executeScript(`
    window.__VESPERLINE__.on("menu", (id) => { if (id === "open-notebook") window.__openBench = { menu: performance.now(), title: window.__openTitle }; });
    new MutationObserver(() => {
      const bench = window.__openBench;
      const title = document.querySelector("h1.fresh-title");
      if (bench && !bench.cover && title && title.textContent === bench.title) bench.cover = performance.now();
    }).observe(document.body, { subtree: true, childList: true, characterData: true });`);
}

/** The last File → Open's time in the page (null when it did not reach the cover), and forgets it. */
export async function takeOpenTime(driver) {
  const marks = await driver.executeScript("const m = window.__openBench; window.__openBench = null; return m;");
  return marks?.cover ? marks.cover - marks.menu : null;
}
