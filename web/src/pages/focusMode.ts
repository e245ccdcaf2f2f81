// Turns the main window into the focus panel (a narrow window kept on top at the right of the work
// area) and back. The shell owns the window's form: it remembers the main window's when focus mode
// is entered, sizes and places the panel, gives the form back when focus mode is left, and carries
// the steps out one at a time in the order asked. The page keeps only the panel's place for next
// time. Outside the program nothing happens to any window.

import { mainWindow, withMainWindow, currentWorkAreaHeight, type PhysicalPosition } from "../ipc";

export const FOCUS_WINDOW_WIDTH = 380;
export const FOCUS_WINDOW_MAX_HEIGHT = 760;
export const FOCUS_PLACE_KEY = "vesperline.focusWindowPlace";
/** The usable height is the work area's less this. */
export const FOCUS_HEIGHT_ALLOWANCE = 16;

/** The stored panel place (physical), or null when none is stored or it cannot be read. */
export function storedFocusPlace(): PhysicalPosition | null {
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

/** Makes the main window the focus panel, at its stored place when that is on a work area; fails
 *  when the shell refuses, the window then as it was. */
export function enterFocusWindow(): Promise<void> {
  return withMainWindow(async () => {
    await mainWindow.enterFocus({ place: storedFocusPlace() });
  });
}

/** Gives the main window back its size, place, maximised state and minimum size, and stores the
 *  panel's place for the next time; resolves once the shell has carried it out. */
export function leaveFocusWindow(): Promise<void> {
  return withMainWindow(async () => {
    const place = await mainWindow.leaveFocus();
    if (!place) return;
    try {
      window.localStorage.setItem(FOCUS_PLACE_KEY, JSON.stringify({ x: place.x, y: place.y }));
    } catch {
      // The next entry then opens at the default place.
    }
  });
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
  return height === null ? FOCUS_WINDOW_MAX_HEIGHT : height - FOCUS_HEIGHT_ALLOWANCE;
}

/** Sizes the panel so that the page gets `height` logical pixels, and keeps its bottom on the work
 *  area; resolves once the window manager has carried it out. The shell does nothing with a fit
 *  asked outside focus mode or after it was left. */
export function fitFocusWindow(height: number): Promise<void> {
  return withMainWindow(async () => {
    await mainWindow.fitPage({ width: FOCUS_WINDOW_WIDTH, height, logical: true });
  });
}
