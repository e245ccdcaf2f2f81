// The focus timer's clock, in three sizes: `header` (the top bar), `slim` (a collapsed focus
// window) and `card` (the focus window). All show and drive the page's one timer.

import { useEffect, useRef, useState } from "react";
import { fillTemplate, interfaceText } from "../text";
import "../style_sheet/focus.css";
import {
  formatClock,
  OWN_BREAK_MAX,
  OWN_FOCUS_MAX,
  remainingMs,
  useFocusTimer,
  useFocusTimerOwner,
  type FocusMode,
  type FocusState,
} from "./focusTimer";
import { focusQuietly } from "./modalFocus";
import { useFocusCarried } from "./useFocusCarried";
import { useEscapeToClose } from "./useEscapeToClose";

export type FocusClockVariant = "header" | "slim" | "card";

const text = interfaceText.ui.focus;
const PICKED_MODES: readonly Exclude<FocusMode, "standard">[] = ["pomodoro", "ninety", "own"];

function PlayIcon() {
  return (
    <svg width="16" height="16" viewBox="0 0 24 24" fill="currentColor" aria-hidden="true" focusable="false">
      <path d="M7 4.5v15l13-7.5z" />
    </svg>
  );
}

function PauseIcon() {
  return (
    <svg width="16" height="16" viewBox="0 0 24 24" fill="currentColor" aria-hidden="true" focusable="false">
      <rect x="6" y="4.5" width="4" height="15" rx="1" />
      <rect x="14" y="4.5" width="4" height="15" rx="1" />
    </svg>
  );
}

function StartOverIcon() {
  return (
    <svg width="16" height="16" viewBox="0 0 24 24" fill="none" stroke="currentColor" strokeWidth="2" strokeLinecap="round" strokeLinejoin="round" aria-hidden="true" focusable="false">
      <path d="M4 12a8 8 0 1 0 2.4-5.7" />
      <path d="M4 4v5h5" />
    </svg>
  );
}

/** The phase label: "FOCUS" or "BREAK", then the mode's short name unless the mode is `own`. */
export function phaseLabel(state: FocusState): { phase: string; mode: string } {
  const phase = state.phase === "focus" ? text.focus : text.break;
  if (state.mode === "own") return { phase, mode: "" };
  const mode = state.mode === "standard" ? text.standard.short : text.modes[state.mode].short;
  return { phase, mode };
}

/** The round dots filled on the card: all four in the break after every fourth focus phase. */
export function filledDots(state: FocusState): number {
  if (state.phase === "break" && state.rounds > 0 && state.rounds % 4 === 0) return 4;
  return state.rounds % 4;
}

function modeLengths(mode: Exclude<FocusMode, "standard">, state: FocusState): string {
  const option = text.modes[mode];
  if (mode !== "own") return option.lengths;
  if (state.ownBreak === 0) return fillTemplate(text.noBreak, { focus: state.ownFocus });
  return fillTemplate(option.lengths, { focus: state.ownFocus, break: state.ownBreak });
}

interface MinutesFieldProps {
  label: string;
  value: number;
  min: number;
  max: number;
  onChange: (minutes: number) => void;
}

/**
 * A number of minutes. While the field is edited it keeps the text as typed (an emptied field
 * stays empty, so "45" can be typed after clearing it); each change still reaches the timer,
 * clamped there, and the field shows the clamped value once it is left.
 */
export function MinutesField({ label, value, min, max, onChange }: MinutesFieldProps) {
  const [typed, setTyped] = useState<string | null>(null);
  return (
    <input
      className="focus-own-input"
      type="number"
      inputMode="numeric"
      min={min}
      max={max}
      aria-label={label}
      value={typed ?? String(value)}
      onChange={(event) => {
        const entered = event.target.value;
        setTyped(entered);
        onChange(entered.trim() === "" ? 0 : Number(entered));
      }}
      onBlur={() => setTyped(null)}
      onKeyDown={(event) => {
        if (event.key === "Enter") event.currentTarget.blur();
      }}
    />
  );
}

/** The picker; Done and Escape call `onDone`. */
function Picker({ state, onDone }: { state: FocusState; onDone: () => void }) {
  const focusTimer = useFocusTimerOwner();
  useEscapeToClose(onDone);
  return (
    <div className="focus-picker">
      <div className="focus-row">
        <span className="focus-phase">{text.title}</span>
        <button type="button" className="focus-done" onClick={onDone}>
          {text.done}
        </button>
      </div>
      <div className="focus-modes">
        {PICKED_MODES.map((mode) => {
          const picked = state.mode === mode;
          return (
            <button
              key={mode}
              type="button"
              className={`focus-mode-option${picked ? " is-picked" : ""}`}
              aria-pressed={picked}
              onClick={() => focusTimer.pick(mode)}
            >
              <span className="focus-mode-name">{text.modes[mode].name}</span>
              <span className="focus-mode-lengths">{modeLengths(mode, state)}</span>
            </button>
          );
        })}
      </div>
      {state.mode === "own" && (
        <div className="focus-own">
          <span>{text.ownFocus}</span>
          <MinutesField
            label={`${text.ownFocus} ${text.minutes}`}
            value={state.ownFocus}
            min={1}
            max={OWN_FOCUS_MAX}
            onChange={(minutes) => focusTimer.setOwn("focus", minutes)}
          />
          <span>{text.minutes}</span>
          <span>{text.ownBreak}</span>
          <MinutesField
            label={`${text.ownBreak} ${text.minutes}`}
            value={state.ownBreak}
            min={0}
            max={OWN_BREAK_MAX}
            onChange={(minutes) => focusTimer.setOwn("break", minutes)}
          />
          <span>{text.minutes}</span>
        </div>
      )}
    </div>
  );
}

function Controls({ state, untouched }: { state: FocusState; untouched: boolean }) {
  const focusTimer = useFocusTimerOwner();
  // Start and Pause are two controls, one drawn at a time (see useFocusCarried).
  const carried = useFocusCarried<HTMLButtonElement>(state.running);
  return (
    <div className="focus-controls">
      {!untouched && (
        <button
          type="button"
          className="focus-round is-quiet"
          aria-label={text.startOver}
          data-tip={text.startOver}
          onClick={focusTimer.startOver}
        >
          <StartOverIcon />
        </button>
      )}
      {state.running ? (
        <button key="pause" type="button" className="focus-round" aria-label={text.pause} onClick={focusTimer.pause} {...carried}>
          <PauseIcon />
        </button>
      ) : (
        <button key="start" type="button" className="focus-round is-solid" aria-label={text.start} onClick={focusTimer.start} {...carried}>
          <PlayIcon />
        </button>
      )}
    </div>
  );
}

export function FocusClock({ variant }: { variant: FocusClockVariant }) {
  const focusTimer = useFocusTimerOwner();
  const state = useFocusTimer();
  const left = remainingMs(state);
  const untouched = !state.running && left === state.total;
  const time = formatClock(left);
  // The digits open the picker; closing it with Done or Escape gives them the focus back.
  const digitsButton = useRef<HTMLButtonElement>(null);
  const focusBack = useRef(false);
  const done = () => {
    focusBack.current = true;
    focusTimer.closePicker();
  };
  useEffect(() => {
    if (state.picking || !focusBack.current) return;
    focusBack.current = false;
    focusQuietly(digitsButton.current);
  }, [state.picking]);
  const classes = [
    "focus-clock",
    `is-${variant}`,
    state.ended && "is-ended",
    untouched && "is-untouched",
    state.running && "is-running",
    state.picking && "is-picking",
  ]
    .filter(Boolean)
    .join(" ");

  const digits = (
    <button
      ref={digitsButton}
      type="button"
      className="focus-digits"
      aria-label={fillTemplate(text.timeLeft, { time })}
      data-tip={text.change}
      onClick={focusTimer.openPicker}
    >
      {time}
    </button>
  );
  const label = phaseLabel(state);
  const phase = (
    <span className="focus-phase">
      {label.phase}
      {label.mode && <span className="focus-mode"> · {label.mode}</span>}
    </span>
  );
  const controls = <Controls state={state} untouched={untouched} />;

  if (variant === "header") {
    return (
      <div className={classes}>
        {digits}
        {controls}
        {state.picking && (
          <div className="focus-dropdown">
            <Picker state={state} onDone={done} />
          </div>
        )}
      </div>
    );
  }
  if (state.picking) {
    return (
      <div className={classes}>
        <Picker state={state} onDone={done} />
      </div>
    );
  }
  if (variant === "slim") {
    return (
      <div className={classes}>
        {phase}
        {digits}
        {controls}
      </div>
    );
  }
  const dots = filledDots(state);
  const progress = state.total === 0 ? 0 : (1 - left / state.total) * 100;
  return (
    <div className={classes}>
      <div className="focus-row">
        {phase}
        {state.mode === "pomodoro" && (
          <span className="focus-dots" role="img" aria-label={fillTemplate(text.rounds, { n: dots })}>
            {[0, 1, 2, 3].map((i) => (
              <span key={i} className={`focus-dot${i < dots ? " is-done" : ""}`} />
            ))}
          </span>
        )}
      </div>
      <div className="focus-row">
        {digits}
        {controls}
      </div>
      <div className="focus-track">
        <div className="focus-bar" style={{ width: `${progress}%` }} />
      </div>
    </div>
  );
}
