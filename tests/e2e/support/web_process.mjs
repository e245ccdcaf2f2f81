// The page's web process of a program started for a test: found among the processes by its name
// and the test's display, and stopped and continued as a machine under heavy load or a stuck page
// would hold it.
import { readdir, readFile } from "node:fs/promises";

/** The ids of the program's web processes (the page's, and any that has not ended yet). */
export async function webProcessIds(app) {
  const ids = [];
  for (const pid of await readdir("/proc")) {
    if (!/^\d+$/.test(pid)) continue;
    try {
      if ((await readFile(`/proc/${pid}/comm`, "utf8")).trim() !== "WebKitWebProces") continue;
      if (!(await readFile(`/proc/${pid}/environ`, "utf8")).split("\0").includes(`DISPLAY=${app.display}`)) continue;
      ids.push(Number(pid));
    } catch {
      // Gone meanwhile.
    }
  }
  return ids;
}

/** Stops the program's web processes; answers a function that continues them (safe to call twice). */
export async function stopWebProcess(app) {
  const ids = await webProcessIds(app);
  if (ids.length === 0) throw new Error("the program has no web process");
  for (const pid of ids) process.kill(pid, "SIGSTOP");
  return () => {
    for (const pid of ids) {
      try {
        process.kill(pid, "SIGCONT");
      } catch {
        // Ended meanwhile.
      }
    }
  };
}
