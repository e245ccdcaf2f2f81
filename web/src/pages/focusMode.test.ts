import { afterEach, beforeEach, describe, expect, test, vi } from "vitest";
import { installHostDouble, type HostDouble } from "../../test/support/hostDouble";
import { enterFocusWindow, fitFocusWindow, FOCUS_PLACE_KEY, leaveFocusWindow, windowStepsDone, workAreaHeight } from "./focusMode";

// A window on a monitor whose work area starts below a 24 px panel, beside any other monitors.
interface FakeWindow {
  x: number;
  y: number;
  width: number;
  height: number;
  maximized: boolean;
  onTop: boolean;
  minSize: unknown;
  scale: number;
  workArea: { x: number; y: number; width: number; height: number };
  // The other monitors' work areas, at the window's scale.
  others: { x: number; y: number; width: number; height: number }[];
  failOn?: string;
}

// A second monitor at the right of the first, taller and without a panel.
const SECOND_MONITOR = { x: 1600, y: 0, width: 1920, height: 1200 };

// Around the page: the window manager's frame and the menu bar (outer size less the page's).
const FRAME = { width: 4, height: 56 };

let host: HostDouble;
let win: FakeWindow;

function monitor(a: FakeWindow["workArea"]) {
  return {
    name: "test",
    position: { x: a.x, y: 0 },
    size: { width: a.width, height: a.height + a.y },
    workArea: { position: { x: a.x, y: a.y }, size: { width: a.width, height: a.height } },
    scaleFactor: win.scale,
  };
}

function windowHost(command: string, args: Record<string, unknown>): unknown {
  const name = command.replace("plugin:window|", "");
  if (name === win.failOn) throw new Error(`${name} failed`);
  const value = args.value as Record<string, number> & { logical?: boolean };
  const factor = value && typeof value === "object" && value.logical ? win.scale : 1;
  switch (name) {
    case "outer_position":
      return { x: win.x, y: win.y };
    case "outer_size":
      return { width: win.width, height: win.height };
    case "is_maximized":
      return win.maximized;
    case "unmaximize":
      win.maximized = false;
      return null;
    case "maximize":
      win.maximized = true;
      return null;
    case "set_min_size":
      win.minSize = args.value;
      return null;
    case "set_size":
      // The size set is the page's; the window is larger by its frame.
      win.width = value.width! * factor + FRAME.width;
      win.height = value.height! * factor + FRAME.height;
      return null;
    case "fit_page":
      // The shell's fit: the page gets the size asked for (its bottom kept on the work area).
      win.width = value.width! * factor + FRAME.width;
      win.height = value.height! * factor + FRAME.height;
      return null;
    case "set_position":
      win.x = value.x! * factor;
      win.y = value.y! * factor;
      return null;
    case "set_always_on_top":
      win.onTop = args.value as boolean;
      return null;
    case "current_monitor":
      return monitor(win.workArea);
    case "available_monitors":
      return [win.workArea, ...win.others].map(monitor);
    case "center": {
      const a = win.workArea;
      win.x = a.x + Math.round((a.width - win.width) / 2);
      win.y = a.y + Math.round((a.height - win.height) / 2);
      return null;
    }
    default:
      return null;
  }
}

beforeEach(() => {
  localStorage.clear();
  win = {
    x: 0,
    y: 24,
    width: 1600,
    height: 976,
    maximized: true,
    onTop: false,
    minSize: { width: 1240, height: 780, logical: true },
    scale: 1,
    workArea: { x: 0, y: 24, width: 1600, height: 976 },
    others: [],
  };
  host = installHostDouble(windowHost);
  vi.spyOn(window, "innerWidth", "get").mockImplementation(() => (win.width - FRAME.width) / win.scale);
  vi.spyOn(window, "innerHeight", "get").mockImplementation(() => (win.height - FRAME.height) / win.scale);
});
// The page's size in logical pixels.
const pageSize = () => [window.innerWidth, window.innerHeight];

afterEach(() => {
  host.remove();
  vi.restoreAllMocks();
});

describe("entering and leaving focus mode", () => {
  test("from a maximised window: the narrow panel at the top right, on top; leaving maximises again", async () => {
    await enterFocusWindow();
    expect(win).toMatchObject({ maximized: false, minSize: null, onTop: true });
    expect(pageSize()).toEqual([380, 760]);
    expect([win.x, win.y]).toEqual([1600 - 392, 24 + 8]);
    win.x = 300;
    win.y = 100;
    await leaveFocusWindow();
    expect(JSON.parse(localStorage.getItem(FOCUS_PLACE_KEY)!)).toEqual({ x: 300, y: 100 });
    expect(win).toMatchObject({ maximized: true, onTop: false, minSize: { width: 1240, height: 780, logical: true } });
    expect(host.commands().at(-1)).toBe("plugin:window|set_focus");
  });

  test.each([
    ["a 700 px work area", 700, 1, 684, 684],
    ["a tall one", 1400, 1, 760, 1384],
    ["a 1400 physical px area at scale 2", 1400, 2, 684, 684],
  ])("on %s the panel is %i high, the usable height %i", async (_name, height, scale, panel, usable) => {
    win.workArea.height = height;
    win.scale = scale;
    await enterFocusWindow();
    expect(pageSize()[1]).toBe(panel);
    expect(await workAreaHeight()).toBe(usable);
  });

  test.each([
    ["on the work area", { x: 200, y: 300 }, [200, 300]],
    ["on the second monitor", { x: 3000, y: 40 }, [3000, 40]],
    ["at the second monitor's top right corner", { x: 1600 + 1920 - 380, y: 0 }, [3140, 0]],
    ["left of every monitor", { x: -2000, y: 300 }, [1208, 32]],
    ["below the work area", { x: 200, y: 5000 }, [1208, 32]],
    ["hanging off the second monitor's right edge", { x: 3300, y: 300 }, [1208, 32]],
    ["across the two monitors", { x: 1500, y: 300 }, [1208, 32]],
    ["on the first monitor's panel", { x: 200, y: 10 }, [1208, 32]],
    ["unreadable", "{x:", [1208, 32]],
  ])("a stored place %s (%j) puts the panel at %j", async (_name, place, expected) => {
    win.others = [SECOND_MONITOR];
    localStorage.setItem(FOCUS_PLACE_KEY, typeof place === "string" ? place : JSON.stringify(place));
    await enterFocusWindow();
    expect([win.x, win.y]).toEqual(expected);
  });

  test.each([
    ["where it was", { x: 50, y: 60 }, [SECOND_MONITOR], [50, 60]],
    ["on the second monitor", { x: 1700, y: 100 }, [SECOND_MONITOR], [1700, 100]],
    ["from a monitor that is gone: centred", { x: 1700, y: 100 }, [], [160, 102]],
  ])("leaving puts the main window back %s (%j, the other monitors then %j) at %j", async (_name, place, others, expected) => {
    win.others = [SECOND_MONITOR];
    Object.assign(win, { maximized: false, ...place, width: 1280, height: 820 });
    await enterFocusWindow();
    win.others = others;
    await leaveFocusWindow();
    expect([win.x, win.y]).toEqual(expected);
    expect([win.width, win.height]).toEqual([1280, 820]);
  });

  test("when the monitors cannot be read, the window's own monitor decides, and the main window goes back where it was", async () => {
    win.failOn = "available_monitors";
    Object.assign(win, { maximized: false, x: 50, y: 60, width: 1280, height: 820 });
    localStorage.setItem(FOCUS_PLACE_KEY, JSON.stringify({ x: 200, y: 300 }));
    await enterFocusWindow();
    expect([win.x, win.y]).toEqual([200, 300]);
    await leaveFocusWindow();
    expect([win.x, win.y]).toEqual([50, 60]);
  });

  test("from a window that is not maximised, leaving gives it back its outer size and place", async () => {
    Object.assign(win, { maximized: false, x: 50, y: 60, width: 1300, height: 820 });
    await enterFocusWindow();
    await leaveFocusWindow();
    expect(win).toMatchObject({ x: 50, y: 60, width: 1300, height: 820, maximized: false });
  });

  test("a failing step gives the window back its size, place, maximised state and minimum size", async () => {
    win.maximized = false;
    Object.assign(win, { x: 50, y: 60, width: 1300, height: 820 });
    win.failOn = "set_always_on_top";
    await expect(enterFocusWindow()).rejects.toThrow("set_always_on_top failed");
    delete win.failOn;
    expect(win).toMatchObject({ x: 50, y: 60, width: 1300, height: 820, maximized: false });
    expect(win.minSize).toEqual({ width: 1240, height: 780, logical: true });

    win.maximized = true;
    win.failOn = "set_size";
    await expect(enterFocusWindow()).rejects.toThrow();
    expect(win).toMatchObject({ maximized: true, minSize: { width: 1240, height: 780, logical: true } });
  });

  test("a fit still under way when focus mode is left does not resize the window given back", async () => {
    await enterFocusWindow();
    const fits = [fitFocusWindow(500), fitFocusWindow(520)];
    const leaving = leaveFocusWindow();
    const lateFit = fitFocusWindow(540);
    await Promise.all([...fits, leaving, lateFit]);
    expect(win).toMatchObject({ maximized: true, width: 1600, height: 976, onTop: false });
    expect(host.commands().at(-1)).toBe("plugin:window|set_focus");
  });

  test("a fit is one call: the shell gives the page the height at the panel's width", async () => {
    await enterFocusWindow();
    const before = host.calls.length;
    await fitFocusWindow(652);
    expect(host.calls.slice(before)).toEqual([
      { command: "plugin:window|fit_page", args: { label: "main", value: { width: 380, height: 652, logical: true } } },
    ]);
    expect(pageSize()).toEqual([380, 652]);
  });

  test("the window steps after a fit wait until the shell has answered it", async () => {
    await enterFocusWindow();
    let answerFit = () => {};
    host.answer((command, args) => {
      if (command !== "plugin:window|fit_page") return windowHost(command, args);
      return new Promise<null>((resolve) => {
        answerFit = () => resolve(windowHost(command, args) as null);
      });
    });
    const before = host.calls.length;
    const fit = fitFocusWindow(652);
    await vi.waitFor(() => expect(host.commands().slice(before)).toEqual(["plugin:window|fit_page"]));
    const leaving = leaveFocusWindow();
    // Nothing of the leaving is sent while the window manager has not carried the fit out.
    await new Promise((resolve) => setTimeout(resolve, 0));
    expect(host.commands().slice(before)).toEqual(["plugin:window|fit_page"]);
    answerFit();
    await Promise.all([fit, leaving]);
    expect(host.commands().slice(before)[1]).toBe("plugin:window|outer_position");
    expect(win).toMatchObject({ maximized: true, width: 1600, height: 976, onTop: false });
  });

  test("a fit asked for before focus mode is entered or after it was left sends nothing", async () => {
    await fitFocusWindow(500);
    await enterFocusWindow();
    await leaveFocusWindow();
    const before = host.calls.length;
    await fitFocusWindow(540);
    await windowStepsDone();
    expect(host.commands().slice(before)).toEqual([]);
    expect(host.commands()).not.toContain("plugin:window|fit_page");
  });

  test("outside the native shell no window command is sent", async () => {
    host.remove();
    await enterFocusWindow();
    await leaveFocusWindow();
    expect(host.calls).toEqual([]);
  });
});
