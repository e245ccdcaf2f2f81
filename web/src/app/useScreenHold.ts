// The screen stops taking input the moment the open notebook starts being left (a notebook
// created or opened, the start screen, the window closed): what a field shows while its notebook
// is on screen is then what that notebook saves. The focus leaves the screen before the leaving
// saves (a field gives the book what it holds as it loses the focus) and the screen is inert, so
// neither a key, nor a Tab, nor a click reaches it, until the leaving is done or called off. Done,
// the next screen shows in the same task as the screen is given back; called off, the focus goes
// back where it was.

import { useCallback, useRef } from "react";
import { focusQuietly } from "../widgets/modalFocus";

/** Gives the screen back: `giveFocusBack` when the leaving was called off and the screen stays. */
export type ReleaseScreen = (giveFocusBack: boolean) => void;

export interface ScreenHold {
  /** The ref of the element around the screen. */
  place(element: HTMLDivElement | null): void;
  /** Stops the screen taking input now, until the returned function gives it back. */
  hold(): ReleaseScreen;
}

export function useScreenHold(): ScreenHold {
  const screenPlace = useRef<HTMLDivElement | null>(null);
  const place = useCallback((element: HTMLDivElement | null) => {
    screenPlace.current = element;
  }, []);
  // Holds may overlap (a second leaving asked while the first asks about a failed save): the
  // screen is given back with the last.
  const held = useRef({ count: 0, focus: null as HTMLElement | null });

  const hold = useCallback((): ReleaseScreen => {
    const state = held.current;
    const screen = screenPlace.current;
    state.count += 1;
    if (state.count === 1 && screen) {
      const active = document.activeElement;
      state.focus = active instanceof HTMLElement && screen.contains(active) ? active : null;
      state.focus?.blur();
      screen.setAttribute("inert", "");
    }
    let released = false;
    return (giveFocusBack) => {
      if (released) return;
      released = true;
      state.count -= 1;
      if (state.count > 0) return;
      screenPlace.current?.removeAttribute("inert");
      const back = state.focus;
      state.focus = null;
      if (giveFocusBack && document.activeElement === document.body) focusQuietly(back);
    };
  }, []);

  return { place, hold };
}
