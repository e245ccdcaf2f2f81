// A control that asks the desktop for a dialog (a file to make or open, pictures, where to save a
// PDF) asks once: while that dialog, or the work the answer starts, is pending, the same control
// does nothing more. A double click, or an Enter that reaches the control twice while the page
// lags, would otherwise ask again once the first is answered.

import { useState } from "react";
import { useLatest } from "./useLatest";

/** `run`, except that a call made while an earlier call is pending does nothing. */
export function oneAtATime<A extends unknown[]>(run: (...args: A) => unknown): (...args: A) => Promise<void> {
  let pending = false;
  return async (...args: A) => {
    if (pending) return;
    pending = true;
    try {
      await run(...args);
    } finally {
      pending = false;
    }
  };
}

/**
 * `oneAtATime` of the latest `run` given: one function for the component's whole life, so that a
 * drawing in between (the page changing while the dialog is up) does not let a second call through.
 */
export function useOneAtATime<A extends unknown[]>(run: (...args: A) => unknown): (...args: A) => Promise<void> {
  const latest = useLatest(run);
  const [once] = useState(() => oneAtATime((...args: A) => latest.current(...args)));
  return once;
}
