// What a screen reader hears: a listener on the desktop's accessibility bus (AT-SPI, through
// atspi_listen.py and Debian's python3-pyatspi) of a program started with
// `startApp({ accessibilityBus: true })`. WebKitGTK exposes the page there as it is, with the
// events a screen reader speaks from.
//
//   const bus = await listenToBus(app);
//   const mark = bus.mark();
//   … press a key …
//   await bus.waitForEvent((e) => e.event.startsWith("object:state-changed:focused") && e.name === "Discard", { since: mark });
//   const focused = await bus.focused();   // {name, role, description, states, relations, text, line}
//   await bus.stop();
import { spawn } from "node:child_process";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { createInterface } from "node:readline";
import { waitFor, START_TIMEOUT } from "./app.mjs";

const here = dirname(fileURLToPath(import.meta.url));
// Debian's python3, the one python3-pyatspi is installed for (not a python3 earlier on PATH).
const PYTHON = "/usr/bin/python3";

/** Starts the listener on the program's accessibility bus; answers {events, mark, waitForEvent, focused, stop}. */
export async function listenToBus(app) {
  if (!app.env?.AT_SPI_BUS_ADDRESS) throw new Error("the program was not started with accessibilityBus");
  const listener = spawn(PYTHON, [join(here, "atspi_listen.py")], {
    env: app.env,
    stdio: ["pipe", "pipe", "pipe"],
  });
  const events = [];
  const replies = [];
  let said = "";
  let ready = false;
  let ended = false;
  listener.stderr.on("data", (d) => (said = (said + d).slice(-4000)));
  listener.once("exit", () => (ended = true));
  createInterface({ input: listener.stdout }).on("line", (line) => {
    let record;
    try {
      record = JSON.parse(line);
    } catch {
      said += `${line}\n`;
      return;
    }
    if (record.ready) ready = true;
    else if ("reply" in record) replies.push(record);
    else events.push(record);
  });
  const alive = () => {
    if (ended) throw new Error(`the accessibility listener ended: ${said}`);
  };
  await waitFor(() => (alive(), ready), { timeout: START_TIMEOUT, what: "the accessibility listener" });

  const ask = async (what) => {
    alive();
    const before = replies.length;
    listener.stdin.write(`${JSON.stringify({ ask: what })}\n`);
    const answered = await waitFor(() => (alive(), replies.length > before && replies[before]), { what: `the listener's answer to ${what}` });
    return answered.reply;
  };

  return {
    events,
    /** Where the events stand now: pass it as `since` to look only at what came after. */
    mark: () => events.length,
    /** The first event after `since` for which `match` holds, once there is one. */
    waitForEvent: (match, { since = 0, what = "an accessibility event" } = {}) =>
      waitFor(
        () => {
          alive();
          return events.slice(since).find(match);
        },
        { what },
      ).catch((error) => {
        throw new Error(`${error.message}; heard last: ${JSON.stringify(events.slice(since).slice(-12))}`);
      }),
    /** The object that last took the focus, as the bus describes it now (null before any). */
    focused: () => ask("focused"),
    /** The focused object once `match` holds for it. */
    focusedWhen: (match, what = "the focused object") => {
      let last = null;
      return waitFor(
        async () => {
          last = await ask("focused");
          return last && match(last) ? last : null;
        },
        { what },
      ).catch((error) => {
        throw new Error(`${error.message} (focused: ${JSON.stringify(last)})`);
      });
    },
    async stop() {
      if (ended) return;
      listener.stdin.end();
      await waitFor(() => ended, { what: "the accessibility listener to end" }).catch(() => listener.kill("SIGKILL"));
    },
  };
}
