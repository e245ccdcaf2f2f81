import { afterEach, beforeEach, describe, expect, test, vi } from "vitest";
import {
  clampMinutes,
  FOCUS_SETTINGS_KEY,
  FocusTimer,
  formatClock,
  loadFocusSettings,
  MINUTE_MS,
  remainingMs as remainingOf,
} from "./focusTimer";

let focusTimer: FocusTimer;
const focusState = () => focusTimer.read();
const remainingMs = () => remainingOf(focusState());

/** The timer of a fresh page: the one before goes with its page. */
function restart() {
  focusTimer?.dispose();
  focusTimer = new FocusTimer();
}

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(new Date("2026-03-01T10:00:00Z"));
  localStorage.clear();
  restart();
});

afterEach(() => {
  focusTimer.dispose();
  vi.useRealTimers();
});

// Runs the running phase to its end: the next tick at or after the end notices it.
function runOut() {
  vi.advanceTimersByTime(remainingMs() + 250);
}

describe("formatClock", () => {
  test.each([
    [20 * MINUTE_MS, "20:00"],
    [25 * MINUTE_MS - 1, "25:00"],
    [240 * MINUTE_MS, "240:00"],
    [61_001, "01:02"],
    [999, "00:01"],
    [0, "00:00"],
  ])("%i ms reads %s", (ms, clock) => {
    expect(formatClock(ms)).toBe(clock);
  });
});

describe("clampMinutes", () => {
  test.each([
    [12.6, 240, 1, 13],
    [12.5, 240, 1, 13],
    [300, 240, 1, 240],
    [0, 240, 1, 1],
    [0, 120, 0, 0],
    [Number.NaN, 120, 0, 0],
    ["abc", 240, 1, 1],
    [-5, 120, 0, 0],
  ])("%s with maximum %i and minimum %i gives %i", (value, max, min, result) => {
    expect(clampMinutes(value, max, min)).toBe(result);
  });
});

describe("settings", () => {
  test("round trip: picking and own lengths are stored and read back by a fresh page", () => {
    focusTimer.setOwn("focus", 300);
    focusTimer.setOwn("break", 12.6);
    expect(JSON.parse(localStorage.getItem(FOCUS_SETTINGS_KEY)!)).toEqual({ mode: "own", ownFocus: 240, ownBreak: 13 });
    focusTimer.pick("ninety");
    restart();
    expect(focusState()).toMatchObject({ mode: "ninety", ownFocus: 240, ownBreak: 13, total: 90 * MINUTE_MS });
  });

  test.each([
    ["nothing stored", null, { mode: "standard", ownFocus: 20, ownBreak: 0 }],
    ["broken JSON", "{mode", { mode: "standard", ownFocus: 20, ownBreak: 0 }],
    ["an unknown mode", '{"mode":"sprint","ownFocus":12.6,"ownBreak":null}', { mode: "standard", ownFocus: 13, ownBreak: 0 }],
    ["non-numeric lengths", '{"mode":"own","ownFocus":"x","ownBreak":"y"}', { mode: "own", ownFocus: 20, ownBreak: 0 }],
    ["lengths written as texts", '{"mode":"own","ownFocus":"45","ownBreak":"10"}', { mode: "own", ownFocus: 20, ownBreak: 0 }],
    ["lengths written as true", '{"mode":"own","ownFocus":true,"ownBreak":true}', { mode: "own", ownFocus: 20, ownBreak: 0 }],
    ["lengths written as lists", '{"mode":"own","ownFocus":[7],"ownBreak":[3]}', { mode: "own", ownFocus: 20, ownBreak: 0 }],
    ["lengths written as objects", '{"mode":"own","ownFocus":{},"ownBreak":{"n":3}}', { mode: "own", ownFocus: 20, ownBreak: 0 }],
    ["numbers out of range", '{"mode":"own","ownFocus":0,"ownBreak":500}', { mode: "own", ownFocus: 1, ownBreak: 120 }],
  ])("%s loads member by member", (_name, stored, settings) => {
    if (stored !== null) localStorage.setItem(FOCUS_SETTINGS_KEY, stored);
    expect(loadFocusSettings()).toEqual(settings);
  });

  test.each([
    ["pomodoro", 25],
    ["ninety", 90],
    ["own", 20],
    ["standard", 20],
  ] as const)("a timer set to %s is set so again after a restart, at its focus length", (mode, minutes) => {
    focusTimer.pick(mode === "standard" ? "ninety" : "standard");
    focusTimer.pick(mode);
    restart();
    expect(focusState()).toMatchObject({ mode, phase: "focus", running: false, total: minutes * MINUTE_MS });
  });
});

describe("phases", () => {
  test("a fresh standard timer is stopped at 20:00", () => {
    expect(focusState()).toMatchObject({ phase: "focus", running: false, total: 20 * MINUTE_MS, rounds: 0 });
    expect(formatClock(remainingMs())).toBe("20:00");
  });

  test("a phase end stops the timer with the next phase at full length, marked for six seconds", () => {
    focusTimer.start();
    vi.advanceTimersByTime(5 * MINUTE_MS);
    expect(remainingMs()).toBe(15 * MINUTE_MS);
    runOut();
    expect(focusState()).toMatchObject({ phase: "break", running: false, rounds: 1, total: 5 * MINUTE_MS, ended: true });
    expect(remainingMs()).toBe(5 * MINUTE_MS);
    vi.advanceTimersByTime(5_999 - 250);
    expect(focusState().ended).toBe(true);
    vi.advanceTimersByTime(1);
    expect(focusState().ended).toBe(false);
    // Nothing starts by itself.
    vi.advanceTimersByTime(10 * MINUTE_MS);
    expect(remainingMs()).toBe(5 * MINUTE_MS);
  });

  test("a newer phase end cancels the older mark", () => {
    focusTimer.setOwn("focus", 1);
    focusTimer.start();
    runOut();
    vi.advanceTimersByTime(3_000);
    focusTimer.start();
    runOut();
    vi.advanceTimersByTime(3_000);
    expect(focusState().ended).toBe(true);
    vi.advanceTimersByTime(3_000);
    expect(focusState().ended).toBe(false);
  });

  test("time passed while the page slept counts: the remaining time comes from the clock", () => {
    focusTimer.start();
    vi.setSystemTime(Date.now() + 19 * MINUTE_MS);
    expect(remainingMs()).toBe(MINUTE_MS);
  });

  test("pomodoro: the fourth focus phase earns the 15-minute break, then the count starts over", () => {
    focusTimer.pick("pomodoro");
    const breaks: number[] = [];
    for (let round = 0; round < 4; round++) {
      focusTimer.start();
      runOut();
      breaks.push(focusState().total / MINUTE_MS);
      focusTimer.start();
      runOut();
    }
    expect(breaks).toEqual([5, 5, 5, 15]);
    expect(focusState()).toMatchObject({ phase: "focus", rounds: 4 });
  });

  test("own lengths with no break: focus follows focus and the rounds still grow", () => {
    focusTimer.setOwn("focus", 1);
    focusTimer.setOwn("break", 0);
    focusTimer.start();
    runOut();
    focusTimer.start();
    runOut();
    expect(focusState()).toMatchObject({ phase: "focus", rounds: 2, total: MINUTE_MS });
  });

  test("pause keeps the time left, start over returns to the phase's full length", () => {
    focusTimer.start();
    vi.advanceTimersByTime(2 * MINUTE_MS);
    focusTimer.pause();
    vi.advanceTimersByTime(MINUTE_MS);
    expect(remainingMs()).toBe(18 * MINUTE_MS);
    focusTimer.start();
    vi.advanceTimersByTime(MINUTE_MS);
    expect(remainingMs()).toBe(17 * MINUTE_MS);
    focusTimer.startOver();
    expect(focusState()).toMatchObject({ running: false, left: 20 * MINUTE_MS, phase: "focus" });
  });

  test("opening the picker pauses; Done leaves it paused; picking resets everything", () => {
    focusTimer.start();
    vi.advanceTimersByTime(MINUTE_MS);
    focusTimer.openPicker();
    expect(focusState()).toMatchObject({ running: false, picking: true, left: 19 * MINUTE_MS });
    focusTimer.closePicker();
    vi.advanceTimersByTime(MINUTE_MS);
    expect(focusState()).toMatchObject({ running: false, picking: false, left: 19 * MINUTE_MS });
    focusTimer.pick("standard");
    expect(focusState()).toMatchObject({ running: false, left: 20 * MINUTE_MS, rounds: 0 });
  });

  test("a timer whose page has gone ticks no more: its subscribers hear nothing", () => {
    focusTimer.start();
    const heard = vi.fn();
    focusTimer.subscribe(heard);
    vi.advanceTimersByTime(1_000);
    expect(heard).toHaveBeenCalled();
    focusTimer.dispose();
    heard.mockClear();
    vi.advanceTimersByTime(30 * MINUTE_MS);
    expect(heard).not.toHaveBeenCalled();
  });
});
