import { afterEach, beforeEach, describe, expect, test, vi } from "vitest";
import { installHostDouble, type HostDouble } from "../../test/support/hostDouble";
import { enterFocusWindow, fitFocusWindow, FOCUS_PLACE_KEY, leaveFocusWindow, workAreaHeight } from "./focusMode";

// A window on a monitor whose work area starts below a 24 px panel.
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
  failOn?: string;
}

// Around the page: the window manager's frame and the menu bar (outer size less the page's).
const FRAME = { width: 4, height: 56 };

let host: HostDouble;
let win: FakeWindow;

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
    case "set_position":
      win.x = value.x! * factor;
      win.y = value.y! * factor;
      return null;
    case "set_always_on_top":
      win.onTop = args.value as boolean;
      return null;
    case "current_monitor": {
      const a = win.workArea;
      return {
        name: "test",
        position: { x: 0, y: 0 },
        size: { width: a.width, height: a.height + a.y },
        workArea: { position: { x: a.x, y: a.y }, size: { width: a.width, height: a.height } },
        scaleFactor: win.scale,
      };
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

  test("a stored place on the work area is used again", async () => {
    localStorage.setItem(FOCUS_PLACE_KEY, JSON.stringify({ x: 200, y: 300 }));
    await enterFocusWindow();
    expect([win.x, win.y]).toEqual([200, 300]);
  });

  test.each([
    ["left of every monitor", { x: -2000, y: 300 }],
    ["below the work area", { x: 200, y: 5000 }],
    ["hanging off the right edge", { x: 1500, y: 300 }],
    ["unreadable", "{x:"],
  ])("a stored place %s is not used: the panel opens at the default place", async (_name, place) => {
    localStorage.setItem(FOCUS_PLACE_KEY, typeof place === "string" ? place : JSON.stringify(place));
    await enterFocusWindow();
    expect([win.x, win.y]).toEqual([1208, 32]);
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

  test("a fit measures the page once the window manager has carried out the resize", async () => {
    await enterFocusWindow();
    let inner = 760;
    const innerHeight = vi.spyOn(window, "innerHeight", "get").mockImplementation(() => inner);
    const sizes: number[] = [];
    host.answer((command, args) => {
      if (command !== "plugin:window|set_size") return windowHost(command, args);
      const value = args.value as { height: number };
      sizes.push(value.height);
      // The page's size follows a moment later, as under a window manager.
      setTimeout(() => {
        inner = value.height;
        window.dispatchEvent(new Event("resize"));
      }, 60);
      return null;
    });
    await fitFocusWindow(652);
    innerHeight.mockRestore();
    expect(sizes).toEqual([652]);
  });

  test("outside the native shell no window command is sent", async () => {
    host.remove();
    await enterFocusWindow();
    await leaveFocusWindow();
    expect(host.calls).toEqual([]);
  });
});
