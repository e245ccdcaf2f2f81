// The one work/break timer of the whole page: a store that the App makes once and that lives
// until the window closes, whatever screen or notebook is shown. Every clock view reads it through
// `useFocusTimer`, from the App's `FocusTimerContext`; only the settings are kept between runs
// (local storage "vesperline.focus"). Time is read through `Date.now()` at each use, never
// captured, so that a test can move it.

import { createContext, useContext, useSyncExternalStore } from "react";

export type FocusMode = "standard" | "pomodoro" | "ninety" | "own";
export type FocusPhase = "focus" | "break";

export const FOCUS_MODES: readonly FocusMode[] = ["standard", "pomodoro", "ninety", "own"];

export interface FocusSettings {
  mode: FocusMode;
  ownFocus: number;
  ownBreak: number;
}

export interface FocusState extends FocusSettings {
  phase: FocusPhase;
  running: boolean;
  endsAt: number;
  left: number;
  total: number;
  rounds: number;
  ended: boolean;
  picking: boolean;
}

export const FOCUS_SETTINGS_KEY = "vesperline.focus";
export const FOCUS_TICK_MS = 250;
export const MINUTE_MS = 60_000;
export const PHASE_END_MARK_MS = 6_000;
export const OWN_FOCUS_MAX = 240;
export const OWN_BREAK_MAX = 120;

const DEFAULT_SETTINGS: FocusSettings = { mode: "standard", ownFocus: 20, ownBreak: 0 };

const now = () => Date.now();

/** A value as whole minutes: rounded (halves up), the minimum when not a finite number, then
 *  limited to minimum … maximum. */
export function clampMinutes(value: unknown, max: number, min = 1): number {
  const rounded = Math.floor(Number(value) + 0.5);
  const whole = Number.isFinite(rounded) ? rounded : min;
  return Math.min(max, Math.max(min, whole));
}

/** Focus and break lengths in minutes for the settings, after `completed` focus phases. */
export function timerLengths(settings: FocusSettings, completed: number): { focus: number; break: number } {
  switch (settings.mode) {
    case "pomodoro":
      return { focus: 25, break: completed > 0 && completed % 4 === 0 ? 15 : 5 };
    case "ninety":
      return { focus: 90, break: 20 };
    case "own":
      return { focus: settings.ownFocus, break: settings.ownBreak };
    default:
      return { focus: 20, break: 5 };
  }
}

function isFocusMode(value: unknown): value is FocusMode {
  return typeof value === "string" && (FOCUS_MODES as readonly string[]).includes(value);
}

/** The stored settings, member by member; the defaults for whatever cannot be read. */
export function loadFocusSettings(): FocusSettings {
  let stored: unknown;
  try {
    const text = window.localStorage.getItem(FOCUS_SETTINGS_KEY);
    if (text === null) return { ...DEFAULT_SETTINGS };
    stored = JSON.parse(text);
  } catch {
    return { ...DEFAULT_SETTINGS };
  }
  if (typeof stored !== "object" || stored === null || Array.isArray(stored)) return { ...DEFAULT_SETTINGS };
  const record = stored as Record<string, unknown>;
  // A length counts only as a number: a text, true or a list that a number could be read from is
  // not one, and gives the default like a missing length.
  const minutes = (value: unknown, fallback: number) => (typeof value === "number" ? value : fallback);
  return {
    mode: isFocusMode(record.mode) ? record.mode : "standard",
    ownFocus: clampMinutes(minutes(record.ownFocus, DEFAULT_SETTINGS.ownFocus), OWN_FOCUS_MAX, 1),
    ownBreak: clampMinutes(minutes(record.ownBreak, DEFAULT_SETTINGS.ownBreak), OWN_BREAK_MAX, 0),
  };
}

/** Writes the three settings; a failure of local storage is ignored. */
export function saveFocusSettings(settings: FocusSettings): void {
  try {
    const { mode, ownFocus, ownBreak } = settings;
    window.localStorage.setItem(FOCUS_SETTINGS_KEY, JSON.stringify({ mode, ownFocus, ownBreak }));
  } catch {
    // Nothing to do: the timer works on without stored settings.
  }
}

/** A stopped timer at the start of a focus phase of the settings' mode, no rounds completed. */
export function resetTimer(settings: FocusSettings): FocusState {
  const total = timerLengths(settings, 0).focus * MINUTE_MS;
  return {
    mode: settings.mode,
    ownFocus: settings.ownFocus,
    ownBreak: settings.ownBreak,
    phase: "focus",
    running: false,
    endsAt: 0,
    left: total,
    total,
    rounds: 0,
    ended: false,
    picking: false,
  };
}

/** Milliseconds left in the phase of the state `of`. */
export function remainingMs(of: FocusState): number {
  return of.running ? Math.max(0, of.endsAt - now()) : of.left;
}

/** The clock text of a time: minutes and seconds, each at least two digits ("25:00", "240:00"). */
export function formatClock(ms: number): string {
  const seconds = Math.max(0, Math.ceil(ms / 1000));
  const pad = (n: number) => String(n).padStart(2, "0");
  return `${pad(Math.floor(seconds / 60))}:${pad(seconds % 60)}`;
}

function settingsOf(of: FocusState): FocusSettings {
  return { mode: of.mode, ownFocus: of.ownFocus, ownBreak: of.ownBreak };
}

/** The timer: its state, starting from the stored settings, and its actions; every action replaces the whole state. */
export class FocusTimer {
  private current: FocusState = resetTimer(loadFocusSettings());
  private readonly subscribers = new Set<() => void>();
  private tick: ReturnType<typeof setInterval> | null = null;
  private endMark: ReturnType<typeof setTimeout> | null = null;

  /** Calls `subscriber` after every change; the returned function stops it. */
  readonly subscribe = (subscriber: () => void): (() => void) => {
    this.subscribers.add(subscriber);
    return () => {
      this.subscribers.delete(subscriber);
    };
  };

  /** The current state, without subscribing. */
  readonly read = (): FocusState => this.current;

  readonly start = (): void => {
    const state = this.current;
    this.setState({ ...state, running: true, endsAt: now() + state.left, ended: false, picking: false });
  };

  readonly pause = (): void => {
    this.setState({ ...this.current, running: false, left: remainingMs(this.current), endsAt: 0 });
  };

  readonly startOver = (): void => {
    this.setState({ ...this.current, running: false, left: this.current.total, endsAt: 0, ended: false });
  };

  readonly openPicker = (): void => {
    this.setState({ ...this.current, running: false, left: remainingMs(this.current), endsAt: 0, picking: true });
  };

  readonly closePicker = (): void => {
    this.setState({ ...this.current, picking: false });
  };

  pick(mode: FocusMode): void {
    this.resetTo({ ...settingsOf(this.current), mode });
  }

  setOwn(which: "focus" | "break", minutes: number): void {
    const settings = settingsOf(this.current);
    if (which === "focus") settings.ownFocus = clampMinutes(minutes, OWN_FOCUS_MAX, 1);
    else settings.ownBreak = clampMinutes(minutes, OWN_BREAK_MAX, 0);
    this.resetTo({ ...settings, mode: "own" });
  }

  /** One tick of a running timer: redraws the clocks, or ends the phase once its time is up. */
  private readonly focusTick = (): void => {
    const state = this.current;
    if (!state.running) return;
    if (now() < state.endsAt) {
      this.setState({ ...state });
      return;
    }
    const completed = state.phase === "focus" ? state.rounds + 1 : state.rounds;
    const lengths = timerLengths(state, completed);
    const phase: FocusPhase = state.phase === "focus" && lengths.break > 0 ? "break" : "focus";
    const total = lengths[phase] * MINUTE_MS;
    this.setState({ ...state, phase, rounds: completed, total, left: total, running: false, endsAt: 0, ended: true });
    if (this.endMark !== null) clearTimeout(this.endMark);
    this.endMark = setTimeout(() => {
      this.endMark = null;
      this.setState({ ...this.current, ended: false });
    }, PHASE_END_MARK_MS);
  };

  /** Stops its timers (its owner is going away). */
  dispose(): void {
    if (this.tick !== null) clearInterval(this.tick);
    if (this.endMark !== null) clearTimeout(this.endMark);
    this.tick = null;
    this.endMark = null;
  }

  private setState(next: FocusState): void {
    this.current = next;
    for (const subscriber of [...this.subscribers]) subscriber();
    if (next.running && this.tick === null) {
      this.tick = setInterval(this.focusTick, FOCUS_TICK_MS);
    } else if (!next.running && this.tick !== null) {
      clearInterval(this.tick);
      this.tick = null;
    }
  }

  private resetTo(settings: FocusSettings): void {
    saveFocusSettings(settings);
    this.setState({ ...resetTimer(settings), picking: this.current.picking });
  }
}

/** The page's timer, given by the App (and by a test around what it draws). */
export const FocusTimerContext = createContext<FocusTimer | null>(null);

/** The page's timer, to act on. */
export function useFocusTimerOwner(): FocusTimer {
  const timer = useContext(FocusTimerContext);
  if (timer === null) throw new Error("drawn outside the page's focus timer");
  return timer;
}

/** The timer's state for a view, which renders again on every change. */
export function useFocusTimer(): FocusState {
  const timer = useFocusTimerOwner();
  return useSyncExternalStore(timer.subscribe, timer.read, timer.read);
}
