// Typing into a page that is busy for seconds, as a loaded machine or a large notebook makes it:
// each way answers a function that ends the business early (safe to call more than once).
import { slowKeys } from "./desktop.mjs";
import { stopWebProcess } from "./web_process.mjs";

// One task of the page this long, started by the first key typed: longer than the engine waits
// before it calls the page unresponsive (3 s).
const LONG_TASK_MS = 5500;
// The web process is held stopped this long (a stimulus, not a wait for something to happen).
const STOPPED_MS = 8000;
// Each key costs the page this long, so that keys are still on their way when it is stopped.
const BUSY_MS_PER_KEY = 30;

/** Types `text` with real key presses as the first key starts one long task of the page. */
async function typeBeforeLongTask(app, text) {
  await slowKeys(app, 0, LONG_TASK_MS);
  await app.x("xdotool", "type", "--delay", "12", text);
  return () => undefined;
}

/** Types `text` with real key presses and stops the web process while keys are on their way. */
export async function typeThenStop(app, text) {
  await slowKeys(app, BUSY_MS_PER_KEY);
  await app.x("xdotool", "type", "--delay", "12", text);
  return stopWebProcess(app);
}

/** Types `text` and stops the web process for a while, continuing it on its own. */
async function typeThenStopAWhile(app, text) {
  const resume = await typeThenStop(app, text);
  setTimeout(resume, STOPPED_MS);
  return resume;
}

/** The ways a page is kept busy right after typing: {busy, type(app, text) → resume}. */
export const BUSY_PAGES = [
  { busy: "one long task", type: typeBeforeLongTask },
  { busy: "its web process stopped and continued", type: typeThenStopAWhile },
];
