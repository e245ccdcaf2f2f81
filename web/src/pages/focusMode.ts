// Turns the main window into the focus panel (a narrow window kept on top at the right of the
// work area) and back, through the shell's window commands. Outside the program nothing happens
// to any window. Every step is awaited before the next.

import { logicalWorkAreaHeight, mainWindow, withMainWindow, currentWorkAreaHeight, type Monitor } from "../ipc";

export const FOCUS_WINDOW_WIDTH = 380;
export const FOCUS_WINDOW_MAX_HEIGHT = 760;
export const MAIN_MIN_SIZE = { width: 1240, height: 780 };
export const MAIN_DEFAULT_SIZE = { width: 1280, height: 800 };
export const FOCUS_PLACE_KEY = "vesperline.focusWindowPlace";
// The usable height is the work area's less this; the panel's default place is this far in.
const HEIGHT_ALLOWANCE = 16;
const RIGHT_GAP = 12;
const TOP_GAP = 8;

export interface FocusWindowPlace {
  x: number;
  y: number;
}

export interface SavedMainWindow {
  x: number;
  y: number;
  w: number;
  h: number;
  maximized: boolean;
}

// The main window as it was when focus mode was last entered; kept until the next entry.
let savedMainWindow: SavedMainWindow | null = null;
// What the window's outer size had beyond the page then (frame, title bar, menu bar): setting a
// size sizes the page, so the saved outer size less this gives the window back its own size.
let savedFrame = { width: 0, height: 0 };

function frameOf(outer: { width: number; height: number }): { width: number; height: number } {
  const scale = window.devicePixelRatio || 1;
  return {
    width: Math.max(0, outer.width - Math.round(window.innerWidth * scale)),
    height: Math.max(0, outer.height - Math.round(window.innerHeight * scale)),
  };
}

/** The size (physical) that gives the window back its saved outer size. */
function restoredSize(saved: SavedMainWindow): { width: number; height: number; logical: false } {
  return { width: saved.w - savedFrame.width, height: saved.h - savedFrame.height, logical: false };
}

// Entering, leaving and fitting each take several window steps; they run one after another, never
// interleaved, so a fit still under way cannot resize the window after focus mode was left.
let windowTurn: Promise<unknown> = Promise.resolve();
function inTurn<T>(work: () => Promise<T>): Promise<T> {
  const result = windowTurn.then(work, work);
  windowTurn = result.catch(() => undefined);
  return result;
}

/** Resolves once the window steps asked for so far are carried out. */
export function windowStepsDone(): Promise<void> {
  return windowTurn.then(() => undefined);
}
// Counts entries and exits; a fit asked for in one focus session does nothing in another.
let focusSession = 0;
let inFocusWindow = false;

/** The stored panel place, or null when none is stored or it cannot be read. */
export function storedFocusPlace(): FocusWindowPlace | null {
  try {
    const text = window.localStorage.getItem(FOCUS_PLACE_KEY);
    if (text === null) return null;
    const value: unknown = JSON.parse(text);
    if (typeof value !== "object" || value === null) return null;
    const { x, y } = value as Record<string, unknown>;
    return typeof x === "number" && typeof y === "number" && Number.isFinite(x) && Number.isFinite(y) ? { x, y } : null;
  } catch {
    return null;
  }
}

/** The panel's height for a monitor: at most 760, else the usable height of its work area. */
export function panelHeight(monitor: Monitor | null): number {
  if (!monitor) return FOCUS_WINDOW_MAX_HEIGHT;
  return Math.min(FOCUS_WINDOW_MAX_HEIGHT, logicalWorkAreaHeight(monitor) - HEIGHT_ALLOWANCE);
}

/** The panel's default place (physical): its top right corner 12 logical px in from the work
 *  area's right edge and 8 down from its top. */
export function defaultFocusPlace(monitor: Monitor): FocusWindowPlace {
  const scale = monitor.scaleFactor || 1;
  const area = monitor.workArea;
  return {
    x: area.position.x + area.size.width - Math.round((FOCUS_WINDOW_WIDTH + RIGHT_GAP) * scale),
    y: area.position.y + Math.round(TOP_GAP * scale),
  };
}

/**
 * Whether a window `widthOn(monitor)` wide (physical) placed at `place` has its top edge, from the
 * left corner to the right one, inside one of the monitors' work areas. A place left on a monitor
 * that is gone is not used.
 */
export function placeOnWorkArea(place: FocusWindowPlace, monitors: Monitor[], widthOn: (monitor: Monitor) => number): boolean {
  return monitors.some((monitor) => {
    const { position, size } = monitor.workArea;
    return (
      place.x >= position.x &&
      place.x + widthOn(monitor) <= position.x + size.width &&
      place.y >= position.y &&
      place.y < position.y + size.height
    );
  });
}

/** The display's monitors, or null when the shell cannot say. */
async function knownMonitors(): Promise<Monitor[] | null> {
  const monitors = await mainWindow.availableMonitors().catch(() => null);
  return Array.isArray(monitors) ? monitors : null;
}

/** The panel's width on a monitor, in physical pixels. */
const panelWidth = (monitor: Monitor) => Math.round(FOCUS_WINDOW_WIDTH * (monitor.scaleFactor || 1));

async function giveBack(saved: SavedMainWindow): Promise<void> {
  // Each step on its own: one that fails does not keep the others from running.
  const steps = [
    () => mainWindow.setAlwaysOnTop(false),
    () => mainWindow.setMinSize({ ...MAIN_MIN_SIZE, logical: true }),
    () => mainWindow.setSize(restoredSize(saved)),
    () => mainWindow.setPosition({ x: saved.x, y: saved.y, logical: false }),
    () => (saved.maximized ? mainWindow.maximize() : Promise.resolve(null)),
  ];
  for (const step of steps) await step().catch(() => undefined);
}

/**
 * Makes the main window the focus panel. Fails when a window step fails; the window is then given
 * back its size, place, maximised state and minimum size before the failure is passed on.
 */
export function enterFocusWindow(): Promise<void> {
  return withMainWindow(() => inTurn(enterNow));
}

async function enterNow(): Promise<void> {
  const [position, size, maximized] = await Promise.all([
    mainWindow.outerPosition(),
    mainWindow.outerSize(),
    mainWindow.isMaximized(),
  ]);
  const saved: SavedMainWindow = { x: position.x, y: position.y, w: size.width, h: size.height, maximized };
  savedMainWindow = saved;
  savedFrame = frameOf(size);
  try {
    if (maximized) await mainWindow.unmaximize();
    await mainWindow.setMinSize(null);
    const monitor = await mainWindow.currentMonitor();
    const height = panelHeight(monitor);
    await mainWindow.setSize({ width: FOCUS_WINDOW_WIDTH, height, logical: true });
    // The stored place is taken on any monitor, the one the window is on or another.
    const stored = storedFocusPlace();
    const monitors = stored ? ((await knownMonitors()) ?? (monitor ? [monitor] : [])) : [];
    const place = stored && placeOnWorkArea(stored, monitors, panelWidth) ? stored : monitor ? defaultFocusPlace(monitor) : null;
    if (place) await mainWindow.setPosition({ ...place, logical: false });
    await mainWindow.setAlwaysOnTop(true);
  } catch (failure) {
    await giveBack(saved);
    throw failure;
  }
  focusSession += 1;
  inFocusWindow = true;
}

/** Stores the panel's place and gives the main window back its size, place, maximised state and
 *  minimum size (1,280 × 800, centred, when nothing was remembered). */
export function leaveFocusWindow(): Promise<void> {
  return withMainWindow(() => {
    focusSession += 1;
    inFocusWindow = false;
    return inTurn(leaveNow);
  });
}

async function leaveNow(): Promise<void> {
  try {
    const place = await mainWindow.outerPosition();
    window.localStorage.setItem(FOCUS_PLACE_KEY, JSON.stringify({ x: place.x, y: place.y }));
  } catch {
    // The next entry then opens at the default place.
  }
  await mainWindow.setAlwaysOnTop(false);
  await mainWindow.setMinSize({ ...MAIN_MIN_SIZE, logical: true });
  const saved = savedMainWindow;
  if (saved) {
    await mainWindow.setSize(restoredSize(saved));
    // The window goes back where it was while that place is still on a monitor (when the
    // monitors cannot be read, the shell keeps the place on one); else it is centred.
    const monitors = await knownMonitors();
    if (monitors === null || placeOnWorkArea(saved, monitors, () => saved.w)) {
      await mainWindow.setPosition({ x: saved.x, y: saved.y, logical: false });
    } else {
      await mainWindow.center();
    }
    if (saved.maximized) await mainWindow.maximize();
  } else {
    await mainWindow.setSize({ ...MAIN_DEFAULT_SIZE, logical: true });
    await mainWindow.center();
  }
  await mainWindow.setFocus();
}

/** Sets the window's keep-on-top state (nothing outside the program). */
export function setKeepOnTop(on: boolean): Promise<void> {
  return withMainWindow(async () => {
    await mainWindow.setAlwaysOnTop(on);
  });
}

/** The usable height in logical pixels: the work area's (or screen's) height less 16. */
export async function workAreaHeight(): Promise<number> {
  const height = await currentWorkAreaHeight();
  return height === null ? FOCUS_WINDOW_MAX_HEIGHT : height - HEIGHT_ALLOWANCE;
}

/** Sizes the panel so that the page gets `height` logical pixels, and keeps its bottom on the
 *  work area. */
export function fitFocusWindow(height: number): Promise<void> {
  return withMainWindow(() => {
    const session = focusSession;
    return inTurn(async () => {
      if (inFocusWindow && session === focusSession) await fitNow(height);
    });
  });
}

async function fitNow(height: number): Promise<void> {
  // The shell answers once the window manager has carried the resize out and keeps the panel's
  // bottom on the work area.
  await mainWindow.fitPage({ width: FOCUS_WINDOW_WIDTH, height, logical: true });
}
