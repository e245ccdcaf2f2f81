// Management of the program's one window ("main"), through the shell's window commands.
// Sizes and positions are physical pixels unless `logical` says otherwise.
import { inNativeShell, invoke, listen } from "./bridge";

const LABEL = "main";

export interface PhysicalPosition {
  x: number;
  y: number;
}

export interface PhysicalSize {
  width: number;
  height: number;
}

export interface Monitor {
  name: string | null;
  position: PhysicalPosition;
  size: PhysicalSize;
  workArea: { position: PhysicalPosition; size: PhysicalSize };
  scaleFactor: number;
}

export interface SizeValue extends PhysicalSize {
  logical: boolean;
}

function windowCommand<T>(command: string, args: Record<string, unknown> = {}): Promise<T> {
  return invoke<T>(`plugin:window|${command}`, { label: LABEL, ...args });
}

export const mainWindow = {
  currentMonitor: () => windowCommand<Monitor | null>("current_monitor"),
  destroy: () => windowCommand<null>("destroy"),
  setAlwaysOnTop: (value: boolean) => windowCommand<null>("set_always_on_top", { value }),
  setMinSize: (value: SizeValue | null) => windowCommand<null>("set_min_size", { value }),
  setSize: (value: SizeValue) => windowCommand<null>("set_size", { value }),
  /** In focus mode, sizes the window so that the page gets `value`, keeping its bottom on the work
   *  area; resolves once the window manager has carried it out (or after a bound when it does not
   *  answer). Outside focus mode it does nothing. */
  fitPage: (value: SizeValue) => windowCommand<null>("fit_page", { value }),
  /** Makes the window focus mode's panel (at `place`, the panel's stored place, while that is on a
   *  work area; else at the top right of the work area); resolves once the window manager has
   *  carried it out (or after a bound). The shell remembers the window's own form. */
  enterFocus: (value: { place: PhysicalPosition | null }) => windowCommand<null>("enter_focus", { value }),
  /** Gives the window its own form back; resolves, once carried out, with the panel's place as it
   *  was then (null when the window was not the panel). */
  leaveFocus: () => windowCommand<PhysicalPosition | null>("leave_focus"),
  /** Subscribes to the window's close request; the page closes the window with `destroy`. */
  onCloseRequested: (handler: () => void) => listen("close-requested", () => handler()),
};

/**
 * Runs window steps on the program's window. Outside the program (a plain browser) the page has
 * no hold on its window: nothing runs, and it resolves at once.
 */
export function withMainWindow(steps: () => Promise<void>): Promise<void> {
  return inNativeShell() ? steps() : Promise.resolve();
}

/** The height of a monitor's work area in logical pixels, whole ones. */
export function logicalWorkAreaHeight(monitor: Monitor): number {
  return Math.floor(monitor.workArea.size.height / (monitor.scaleFactor || 1));
}

/**
 * The height in logical pixels of the work area of the window's monitor, null when the monitor is
 * not known. Outside the program: the screen's available height, as the browser gives it.
 */
export async function currentWorkAreaHeight(): Promise<number | null> {
  if (!inNativeShell()) return window.screen.availHeight;
  const monitor = await mainWindow.currentMonitor();
  return monitor ? logicalWorkAreaHeight(monitor) : null;
}
