// Where the keyboard focus goes around a dialog, a menu or a pop-up: Tab and Shift+Tab go round
// the tab stops inside a modal dialog (never to the page behind it), and the focus goes back to
// the element that had it before once the dialog closes, or near it when that element is gone.

import { useEffect, useState, type RefObject } from "react";

const TAB_STOP =
  'a[href], button:not([disabled]), input:not([disabled]):not([type="hidden"]), select:not([disabled]), ' +
  'textarea:not([disabled]), [contenteditable="true"], [tabindex]';

const leftOut = (element: Element) => Number(element.getAttribute("tabindex") ?? "0") < 0;

const isRadio = (element: Element): element is HTMLInputElement => element instanceof HTMLInputElement && element.type === "radio";

/**
 * The elements inside `root` that Tab stops at, in document order: not disabled, not taken out by
 * a negative tabindex, not inside a hidden or inert part, and of a group of radio buttons only the
 * checked one (the first when none is).
 */
export function tabStops(root: HTMLElement): HTMLElement[] {
  const candidates = Array.from(root.querySelectorAll<HTMLElement>(TAB_STOP)).filter(
    (element) => !leftOut(element) && !element.closest("[hidden], [inert]"),
  );
  return candidates.filter((element) => {
    if (!isRadio(element) || element.name === "") return true;
    const group = candidates.filter((other) => isRadio(other) && other.name === element.name) as HTMLInputElement[];
    return (group.find((radio) => radio.checked) ?? group[0]) === element;
  });
}

/**
 * Whether a key press is Tab, with or without Shift (some engines report Shift+Tab's key as
 * "Unidentified", its code still being "Tab").
 */
export function isTabKey(event: { key: string; code: string }): boolean {
  return event.key === "Tab" || event.code === "Tab";
}

// Whether the user's last input was a key (rather than the pointer): a focus moved for them then
// shows its ring, as the engine shows it for a focus they move with Tab.
let keysLast = false;
if (typeof document !== "undefined") {
  document.addEventListener("keydown", () => (keysLast = true), true);
  document.addEventListener("pointerdown", () => (keysLast = false), true);
}

/** Moves the focus without scrolling the page; its ring shows when the user's last input was a key. */
export function focusQuietly(element: HTMLElement | null | undefined): boolean {
  if (!element || !element.isConnected) return false;
  element.focus({ preventScroll: true, focusVisible: keysLast } as FocusOptions);
  return document.activeElement === element;
}

/**
 * Keeps a Tab key press inside `root`: from its last tab stop (or from outside it) Tab goes to the
 * first, and Shift+Tab from the first (or from `root` itself, or from outside) to the last; every
 * other step is the browser's own.
 */
export function keepTabInside(root: HTMLElement, event: KeyboardEvent): void {
  if (!isTabKey(event) || event.defaultPrevented || event.ctrlKey || event.altKey || event.metaKey) return;
  const stops = tabStops(root);
  const active = document.activeElement;
  const inside = active !== null && root.contains(active);
  const first = stops[0];
  const last = stops[stops.length - 1];
  if (!first || !last) {
    event.preventDefault();
    return;
  }
  const wraps = event.shiftKey ? !inside || active === first || active === root : !inside || active === last;
  if (!wraps) return;
  event.preventDefault();
  focusQuietly(event.shiftKey ? last : first);
}

// The open traps, latest last: only the latest keeps the Tab key (a question over a dialog).
const traps: RefObject<HTMLElement | null>[] = [];

/** While `active`, Tab and Shift+Tab stay inside the element of `root`. */
export function useFocusTrap(root: RefObject<HTMLElement | null>, active = true): void {
  useEffect(() => {
    if (!active) return;
    traps.push(root);
    const onKey = (event: KeyboardEvent) => {
      if (traps[traps.length - 1] !== root || !root.current) return;
      keepTabInside(root.current, event);
    };
    document.addEventListener("keydown", onKey);
    return () => {
      document.removeEventListener("keydown", onKey);
      traps.splice(traps.lastIndexOf(root), 1);
    };
  }, [root, active]);
}

/** Whether the focus is nowhere in particular: on the page's body, or on an element that is gone. */
export function focusIsLost(): boolean {
  const active = document.activeElement;
  return active === null || active === document.body || !active.isConnected;
}

/**
 * Gives the focus back when the calling component goes away, to the element that had it when the
 * component was first drawn (while that one is still there). It does so only when the focus was
 * inside `root` or is lost, so a click that put it elsewhere keeps it there.
 */
export function useFocusReturn(root: RefObject<HTMLElement | null>): void {
  const [opener] = useState(() => (document.activeElement instanceof HTMLElement ? document.activeElement : null));
  useEffect(() => {
    const element = root.current;
    return () => {
      const active = document.activeElement;
      if (!focusIsLost() && !(element && active && element.contains(active))) return;
      if (opener !== document.body) focusQuietly(opener);
    };
  }, [root, opener]);
}

/** A modal dialog's focus: kept inside while it shows, given back when it closes. */
export function useModalFocus(root: RefObject<HTMLElement | null>): void {
  useFocusTrap(root);
  useFocusReturn(root);
}

// The attribute that marks the items of a list (a grid's tiles, the card notes) among whose
// siblings the focus moves on when one of them is deleted; a grid's add tile is one of them.
const FOCUS_ITEM = "data-focus-item";

/**
 * The element to focus once `element`'s item (its nearest marked ancestor) is deleted: the first
 * tab stop of the first item after it that has one, else of the nearest one before it (the items
 * include the list's add tile). The items are looked up once the deletion is drawn, by their
 * place in the list, since the list may draw the remaining items anew.
 */
export function neighbourAfterDelete(element: HTMLElement | null): () => HTMLElement | null {
  const item = element?.closest<HTMLElement>(`[${FOCUS_ITEM}]`);
  const list = item?.parentElement;
  if (!item || !list) return () => null;
  const at = Array.from(list.children).indexOf(item);
  return () => {
    if (!list.isConnected) return null;
    const rest = (Array.from(list.children) as HTMLElement[]).filter((child) => child !== item);
    for (const sibling of [...rest.slice(at), ...rest.slice(0, at).reverse()]) {
      const stop = sibling.matches(TAB_STOP) && !leftOut(sibling) ? sibling : tabStops(sibling)[0];
      if (stop) return stop;
    }
    return null;
  };
}
