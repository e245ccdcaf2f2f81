// Where a screen begins for the keyboard and for a screen reader: on every change of screen the
// document's title names the new screen, and, unless the screen has put the focus somewhere itself
// (its first field, a new card's name), the focus goes to its heading (made focusable for it), or
// to what the heading holds when that is a control (the editable title). A screen without a
// heading begins at its current tab.

import { useEffect, useRef } from "react";
import { fillTemplate, interfaceText } from "../text";
import { focusIsLost, focusQuietly, tabStops } from "../widgets/modalFocus";
import type { ScreenId } from "./screens";

// A screen whose code is still loading (the notes) is waited for this long at most.
const LOADING_WAIT_MS = 10_000;

/** The element a screen begins at, in the screen's root `main`. */
export function screenStart(main: HTMLElement): HTMLElement {
  const heading = main.querySelector<HTMLElement>("h1");
  if (heading) {
    const inside = tabStops(heading)[0];
    if (inside) return inside;
    if (!heading.hasAttribute("tabindex")) heading.tabIndex = -1;
    return heading;
  }
  const current = main.querySelector<HTMLElement>('[aria-current="page"]');
  if (current) return current;
  if (!main.hasAttribute("tabindex")) main.tabIndex = -1;
  return main;
}

/** Where the shown screen begins (see `screenStart`), or null while no screen shows. */
export function shownScreenStart(): HTMLElement | null {
  const main = document.querySelector<HTMLElement>("main.screen");
  return main && screenStart(main);
}

/** Names the shown screen in the document's title and takes the focus to where it begins. */
export function useScreenStart(screen: ScreenId): void {
  const first = useRef(true);
  useEffect(() => {
    document.title = fillTemplate(interfaceText.ui.screenTitle, { screen: interfaceText.ui.screenNames[screen] });
    // The first screen is the program's start: its form takes the focus itself.
    if (first.current) {
      first.current = false;
      return;
    }
    const until = Date.now() + LOADING_WAIT_MS;
    let frame = 0;
    const settle = () => {
      const main = document.querySelector<HTMLElement>("main.screen");
      if (!main) {
        if (Date.now() < until) frame = requestAnimationFrame(settle);
        return;
      }
      if (focusIsLost()) focusQuietly(screenStart(main));
    };
    settle();
    return () => cancelAnimationFrame(frame);
  }, [screen]);
}
