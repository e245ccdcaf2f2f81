// The focus window in the running program.
import { waitFor } from "./app.mjs";

/**
 * Waits until the focus window has fitted itself to what its panel shows: nothing in the panel
 * scrolls, and below its last piece no more is left over than the panel's own padding and the few
 * pixels it keeps free. It fits in steps (to what shows, then again for the room a notice asks
 * for), each a resize the window manager carries out in its own time; a window still at its first
 * height, or one that a step has made too short, does not pass.
 */
export function focusPanelFitted(driver) {
  return waitFor(
    () =>
      driver.executeScript(
        `const body = document.querySelector(".focus-window-body");
         if (!body || !body.lastElementChild) return false;
         const below = innerHeight - body.lastElementChild.getBoundingClientRect().bottom - parseFloat(getComputedStyle(body).paddingBottom);
         return body.scrollHeight <= body.clientHeight && below >= 0 && below <= 12;`,
      ),
    { what: "the focus window fitted to its panel" },
  );
}
