// The latest value given to a component, for the callbacks and effects that outlive its drawing.
import { useLayoutEffect, useRef, type RefObject } from "react";

/**
 * A ref that holds `value` as of the last drawing committed: set before any effect of that
 * drawing runs and before the page gets an event, never during a drawing (which React may
 * throw away). Read it in callbacks and effects, not while drawing.
 */
export function useLatest<T>(value: T): Readonly<RefObject<T>> {
  const latest = useRef(value);
  useLayoutEffect(() => {
    latest.current = value;
  });
  return latest;
}
