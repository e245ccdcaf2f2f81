// Where the focus goes once a native dialog (the desktop's file chooser, the save dialog) is
// answered. The dialog takes the window's focus; when it closes, the engine gives the window its
// focus back but tells assistive technology nothing about the control that still holds the page's
// focus, so a screen reader names only the window. The control that opened the dialog is focused
// anew, which is heard and, after keys, shows its ring.

import { focusIsLost, focusQuietly, tabStops } from "./modalFocus";

/**
 * The control drawn in `element`'s place once it is gone (an empty slot that became the picture
 * chosen for it): from its nearest ancestor still there (short of the page's body), down by the
 * places the element and its ancestors had among their siblings, to that element or its first tab
 * stop.
 */
function inPlaceOf(element: HTMLElement | null): () => HTMLElement | null {
  const path: [HTMLElement, number][] = [];
  for (let child = element; child?.parentElement; child = child.parentElement) {
    path.push([child.parentElement, Array.from(child.parentElement.children).indexOf(child)]);
  }
  return () => {
    const kept = path.findIndex(([ancestor]) => ancestor.isConnected);
    const root = path[kept]?.[0];
    if (!root || root === document.body || root === document.documentElement) return null;
    let now: Element | undefined = root;
    for (let level = kept; level >= 0 && now; level--) now = now.children[path[level]![1]];
    if (!(now instanceof HTMLElement)) return null;
    return now.tabIndex >= 0 ? now : (tabStops(now)[0] ?? null);
  };
}

/**
 * Remembers the control that has the focus as a native dialog opens. The answer, to call once the
 * dialog is answered or cancelled and the work it started has finished or failed, gives the focus
 * back to that control when it still has it or when the focus is lost; when the control is gone
 * and the focus lost, to `instead()`, by default to the control drawn in its place. When the
 * writer has put the focus elsewhere meanwhile, it stays there.
 */
export function focusBackAfterDialog(instead?: () => HTMLElement | null): () => void {
  const active = document.activeElement;
  const opener = active instanceof HTMLElement && active !== document.body ? active : null;
  const elsewhere = instead ?? inPlaceOf(opener);
  return () => {
    if (opener?.isConnected && document.activeElement === opener) {
      // Still focused in the page: focused again, so that the focus is announced.
      opener.blur();
      focusQuietly(opener);
      return;
    }
    if (!focusIsLost()) return;
    if (!focusQuietly(opener)) focusQuietly(elsewhere());
  };
}
