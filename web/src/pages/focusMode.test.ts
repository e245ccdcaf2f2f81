import { afterEach, beforeEach, describe, expect, test } from "vitest";
import { installHostDouble, type HostDouble } from "../../test/support/hostDouble";
import { enterFocusWindow, fitFocusWindow, FOCUS_PLACE_KEY, leaveFocusWindow, setKeepOnTop, workAreaHeight } from "./focusMode";

// The shell's side of focus mode, as the page sees it: it owns the window's form and answers each
// step once carried out; the leave answers with the panel's place (physical), or null when the
// window was not the panel.
let host: HostDouble;
let panelPlace: { x: number; y: number } | null;
let monitor: { workArea: { position: { x: number; y: number }; size: { width: number; height: number } }; scaleFactor: number } | null;

beforeEach(() => {
  localStorage.clear();
  panelPlace = { x: 1208, y: 32 };
  monitor = { workArea: { position: { x: 0, y: 24 }, size: { width: 1600, height: 976 } }, scaleFactor: 1 };
  host = installHostDouble((command) => {
    switch (command) {
      case "plugin:window|leave_focus":
        return panelPlace;
      case "plugin:window|current_monitor":
        return monitor;
      default:
        return null;
    }
  });
});

afterEach(() => host.remove());

const windowCalls = () => host.calls.filter((call) => call.command.startsWith("plugin:window|"));

describe("entering and leaving focus mode", () => {
  test.each([
    ["none stored", null, null],
    ["a stored place", JSON.stringify({ x: 300, y: 100 }), { x: 300, y: 100 }],
    ["an unreadable one", "{x:", null],
    ["one that is no place", JSON.stringify({ x: "300", y: 100 }), null],
    ["one that is not finite", '{"x": 1e999, "y": 0}', null],
    ["a list", "[1, 2]", null],
  ])("entering is one step of the shell's, given the panel's stored place: %s", async (_name, stored, place) => {
    if (stored !== null) localStorage.setItem(FOCUS_PLACE_KEY, stored);
    await enterFocusWindow();
    expect(windowCalls()).toEqual([{ command: "plugin:window|enter_focus", args: { label: "main", value: { place } } }]);
  });

  test("leaving is one step of the shell's, and the place it answers is stored for the next entry", async () => {
    await enterFocusWindow();
    await leaveFocusWindow();
    expect(windowCalls().map((call) => call.command)).toEqual(["plugin:window|enter_focus", "plugin:window|leave_focus"]);
    expect(JSON.parse(localStorage.getItem(FOCUS_PLACE_KEY)!)).toEqual({ x: 1208, y: 32 });
    await enterFocusWindow();
    expect(windowCalls().at(-1)!.args).toEqual({ label: "main", value: { place: { x: 1208, y: 32 } } });
  });

  test("a leaving the shell answers with no place (the window was not the panel) keeps the place stored", async () => {
    localStorage.setItem(FOCUS_PLACE_KEY, JSON.stringify({ x: 300, y: 100 }));
    panelPlace = null;
    await leaveFocusWindow();
    expect(JSON.parse(localStorage.getItem(FOCUS_PLACE_KEY)!)).toEqual({ x: 300, y: 100 });
  });

  test("a place that cannot be stored does not fail the leaving", async () => {
    const setItem = Storage.prototype.setItem;
    Storage.prototype.setItem = () => {
      throw new Error("quota");
    };
    try {
      await expect(leaveFocusWindow()).resolves.toBeUndefined();
    } finally {
      Storage.prototype.setItem = setItem;
    }
  });

  test("an entry the shell refuses fails, so the screen stays as it was", async () => {
    host.answer((command) => {
      if (command === "plugin:window|enter_focus") throw new Error("enter_focus: `value` must be an object");
      return null;
    });
    await expect(enterFocusWindow()).rejects.toThrow("enter_focus");
  });

  test("the page asks each step at once: the shell puts them in order, so nothing waits on the page's side", async () => {
    const answers: (() => void)[] = [];
    host.answer((command) => new Promise((resolve) => answers.push(() => resolve(command === "plugin:window|leave_focus" ? panelPlace : null))));
    const steps = [enterFocusWindow(), fitFocusWindow(652), leaveFocusWindow(), enterFocusWindow()];
    expect(windowCalls().map((call) => call.command)).toEqual([
      "plugin:window|enter_focus",
      "plugin:window|fit_page",
      "plugin:window|leave_focus",
      "plugin:window|enter_focus",
    ]);
    for (const answer of answers) answer();
    await Promise.all(steps);
  });

  test("a fit is one call: the shell gives the page the height at the panel's width", async () => {
    await fitFocusWindow(652);
    expect(windowCalls()).toEqual([
      { command: "plugin:window|fit_page", args: { label: "main", value: { width: 380, height: 652, logical: true } } },
    ]);
  });

  test("keep-on-top is the shell's window command", async () => {
    await setKeepOnTop(false);
    expect(windowCalls()).toEqual([{ command: "plugin:window|set_always_on_top", args: { label: "main", value: false } }]);
  });

  test.each([
    ["a 700 px work area", 700, 1, 684],
    ["a tall one", 1400, 1, 1384],
    ["a 1400 physical px area at scale 2", 1400, 2, 684],
    ["no monitor", null, 1, 760],
  ])("the usable height on %s is %i", async (_name, height, scale, usable) => {
    monitor = height === null ? null : { workArea: { position: { x: 0, y: 0 }, size: { width: 1280, height } }, scaleFactor: scale };
    expect(await workAreaHeight()).toBe(usable);
  });

  test("outside the native shell no window command is sent", async () => {
    host.remove();
    await enterFocusWindow();
    await fitFocusWindow(500);
    await leaveFocusWindow();
    expect(host.calls).toEqual([]);
  });
});
