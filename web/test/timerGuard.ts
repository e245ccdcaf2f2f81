// No timer outlives the test that started it. A timer still pending when a file's document is torn
// down fires into a world without `window` and fails the run after every test has passed, or
// fires into the next test. So every setTimeout, setInterval and requestAnimationFrame of the test
// document is noted with the test it was started in. When that test has finished (its own
// teardown, the DOM's cleanup and every other finishing hook done), what is already due is let
// run, and so are frames and a library's own short timeouts (see GRACE_MS); anything still pending
// then fails the test, named with where it was started, and is cancelled. Timers started outside
// any test (on loading a file, in beforeAll) are held to the same rule when the file ends. Fake
// timers stand in for these while they are installed; theirs never fire on their own, so they are
// not followed.
import { afterAll, beforeEach } from "vitest";

type Kind = "setTimeout" | "setInterval" | "requestAnimationFrame";

interface Pending {
  kind: Kind;
  delay: number;
  /** The test it was started in, or null outside any test. */
  test: string | null;
  /** When it is due, by the real clock. */
  due: number;
  /** A frame, or a timeout a library's own code started (not directly the program's or the tests'). */
  graced: boolean;
  stack: string;
}

/** The original of a function this guard wrapped, when a file loaded before it in the same worker left it wrapped. */
const ORIGINAL = Symbol.for("vesperline.timerGuard.original");
function original<T extends object>(fn: T): T {
  return ((fn as { [ORIGINAL]?: T })[ORIGINAL] ?? fn) as T;
}

// The clock and timers of Node itself, whatever fake timers later put in their place.
const realNow = Date.now;
const realSetTimeout = original(globalThis.setTimeout);
const realClearTimeout = original(globalThis.clearTimeout);

// Timeouts and intervals share their ids (either clear function cancels either); frames have their own.
const timers = new Map<number, Pending>();
const frames = new Map<number, Pending>();
let currentTest: string | null = null;
/** Set while the document requests a frame: the timer it starts for its frames is its own affair. */
let requestingFrame = false;

const GUARD = new URL(import.meta.url).pathname;

/** Where a timer was started: the stack less this file's frames and Node's own. */
function startedAt(): string[] {
  const limit = Error.stackTraceLimit;
  Error.stackTraceLimit = 16;
  const stack = new Error().stack ?? "";
  Error.stackTraceLimit = limit;
  return stack
    .split("\n")
    .slice(1)
    .filter((line) => !line.includes(GUARD) && !line.includes("node:internal"))
    .slice(0, 8);
}

const PROJECT = new URL("..", import.meta.url).pathname;

function note(map: Map<number, Pending>, id: number, kind: Kind, delay: number): void {
  if (requestingFrame) return;
  const stack = startedAt();
  const caller = stack[0] ?? "";
  const library = !caller.includes(PROJECT) || caller.includes("/node_modules/");
  const graced = kind === "requestAnimationFrame" || (kind === "setTimeout" && library);
  map.set(id, { kind, delay, test: currentTest, due: realNow() + delay, graced, stack: stack.join("\n") });
}

/** Node's timer handles are objects that turn into their numeric id; the page's are numbers already. */
const idOf = (handle: unknown): number => Number(handle);

function wrap<T extends object>(real: T, wrapper: T): T {
  Object.defineProperties(wrapper, Object.getOwnPropertyDescriptors(real));
  Object.defineProperty(wrapper, ORIGINAL, { value: real });
  return wrapper;
}

function installTimers(): void {
  const setIntervalReal = original(globalThis.setInterval);
  const clearIntervalReal = original(globalThis.clearInterval);

  globalThis.setTimeout = wrap(realSetTimeout, function (this: unknown, callback: unknown, delay?: number, ...args: unknown[]) {
    if (typeof callback !== "function") return Reflect.apply(realSetTimeout, this, [callback, delay, ...args]);
    let id = 0;
    const handle = Reflect.apply(realSetTimeout, this, [
      function (this: unknown, ...callArgs: unknown[]) {
        timers.delete(id);
        return Reflect.apply(callback, this, callArgs);
      },
      delay,
      ...args,
    ]);
    id = idOf(handle);
    note(timers, id, "setTimeout", Math.max(Number(delay) || 0, 0));
    return handle;
  } as typeof setTimeout);

  globalThis.setInterval = wrap(setIntervalReal, function (this: unknown, callback: unknown, delay?: number, ...args: unknown[]) {
    const handle = Reflect.apply(setIntervalReal, this, [callback, delay, ...args]);
    if (typeof callback === "function") note(timers, idOf(handle), "setInterval", Math.max(Number(delay) || 0, 0));
    return handle;
  } as typeof setInterval);

  const clear = <T extends object>(real: T) =>
    wrap(real, function (this: unknown, handle?: unknown) {
      if (handle !== undefined && handle !== null) timers.delete(idOf(handle));
      return Reflect.apply(real as (handle?: unknown) => void, this, [handle]);
    } as T);
  globalThis.clearTimeout = clear(realClearTimeout);
  globalThis.clearInterval = clear(clearIntervalReal);
}

/** The test document's frames are its own (made anew for each file), so they are wrapped for each. */
function installFrames(): void {
  if (typeof globalThis.requestAnimationFrame !== "function") return;
  const requestReal = original(globalThis.requestAnimationFrame);
  const cancelReal = original(globalThis.cancelAnimationFrame);
  globalThis.requestAnimationFrame = wrap(requestReal, (callback: FrameRequestCallback) => {
    let id = 0;
    requestingFrame = true;
    try {
      id = requestReal((time) => {
        frames.delete(id);
        callback(time);
      });
    } finally {
      requestingFrame = false;
    }
    // A frame is due at the next paint, a sixtieth of a second away at most.
    note(frames, id, "requestAnimationFrame", 17);
    return id;
  });
  globalThis.cancelAnimationFrame = wrap(cancelReal, (id: number) => {
    frames.delete(id);
    cancelReal(id);
  });
}

installTimers();
installFrames();

type Found = [map: Map<number, Pending>, id: number, pending: Pending];

/** The pending timers started in `test` (all of them for undefined). */
function pendingOf(test: string | null | undefined): Found[] {
  const found: Found[] = [];
  for (const map of [timers, frames]) {
    for (const [id, pending] of map) if (test === undefined || pending.test === test) found.push([map, id, pending]);
  }
  return found;
}

const waitReally = (ms: number) => new Promise<void>((resolve) => realSetTimeout(resolve, ms));

/**
 * The longest a frame, or a library's own timeout, still pending at the end may be set for and be
 * let run. Libraries leave short ones behind on purpose (the editor's view flushes its DOM
 * observer 20 ms after it is told to stop), and a frame is drawn a moment later whatever happens
 * (a loop of frames that ends once its component is gone ends on the next); a timeout the program
 * or a test starts gets no such grace, nor does an interval.
 */
const GRACE_MS = 100;

/**
 * Rounds of letting timers run: one may start another (a loop of frames, a timeout that starts
 * one at once for ever). Counted, not timed, so that a loaded machine gives the same answer.
 */
const DRAIN_ROUNDS = 100;

/** Lets the timers of `test` run that are due, or graced and short; in rounds, as one may start another. */
async function drain(test: string | null | undefined): Promise<void> {
  for (let round = 0; round < DRAIN_ROUNDS; round += 1) {
    const now = realNow();
    const dues = pendingOf(test)
      .filter(([, , p]) => p.kind !== "setInterval" && (p.due <= now || (p.graced && p.delay <= GRACE_MS)))
      .map(([, , p]) => p.due);
    if (dues.length === 0) return;
    await waitReally(Math.max(Math.min(...dues) - now, 0) + 1);
  }
}

/**
 * The failure for the timers of `test` (every one for undefined) still pending once those due
 * have run, or null when none is; they are cancelled.
 */
async function leftovers(test: string | null | undefined, where: string): Promise<Error | null> {
  await drain(test);
  const left = pendingOf(test);
  if (left.length === 0) return null;
  for (const [map, id, pending] of left) {
    map.delete(id);
    if (pending.kind === "requestAnimationFrame") globalThis.cancelAnimationFrame?.(id);
    else realClearTimeout(id);
  }
  // Each by the first frame of the program or its tests on the way to it, or the first at all.
  const described = left.map(([, , pending]) => {
    const frames = pending.stack.split("\n");
    const own = frames.find((frame) => frame.includes(PROJECT) && !frame.includes("/node_modules/")) ?? frames[0];
    return `  ${pending.kind} of ${pending.delay} ms${pending.test === null ? ", started outside any test," : ""} ${own?.trim() ?? ""}`;
  });
  const error = new Error(`${left.length} timer(s) still pending when ${where} ended:\n${described.join("\n")}`);
  // Shown where the first was started, not where it was found.
  error.stack = `Error: ${error.message}\n${left[0]![2].stack}`;
  return error;
}

/** The failure for the running test's timers still pending, as its end would find them; they are cancelled. */
export const takeLeftovers = () => leftovers(currentTest, `the test "${currentTest}"`);

beforeEach((context) => {
  currentTest = context.task.fullName;
  const test = currentTest;
  context.onTestFinished(async () => {
    // What the timers let run start is still the test's.
    const error = await leftovers(test, `the test "${test}"`);
    currentTest = null;
    if (error) throw error;
  });
});

afterAll(async () => {
  const error = await leftovers(undefined, "the file");
  if (error) throw error;
});
