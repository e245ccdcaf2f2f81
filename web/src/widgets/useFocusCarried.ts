// A control whose meaning changes (Start becoming Pause, Copy becoming Copied) is drawn as a new
// element for each meaning, with a React `key` per state: the engine sends assistive technology
// no event when a name changes in place, so a relabelled element would go on being read by its
// first name. This hook carries the focus from the element that goes to the one that comes.

import { useLayoutEffect, useRef, type FocusEventHandler, type RefObject } from "react";
import { focusIsLost, focusQuietly } from "./modalFocus";

export interface FocusCarried<T extends HTMLElement> {
  ref: RefObject<T | null>;
  onFocus: FocusEventHandler<T>;
  onBlur: FocusEventHandler<T>;
}

/**
 * For the element drawn for `state` (spread the answer on it): when `state` changes and the
 * element of the state before had the focus (and the focus went nowhere else since), the new one
 * gets it. It never takes the focus from another element.
 */
export function useFocusCarried<T extends HTMLElement>(state: unknown): FocusCarried<T> {
  const ref = useRef<T>(null);
  const focused = useRef(false);
  useLayoutEffect(() => {
    if (focused.current && focusIsLost()) focusQuietly(ref.current);
  }, [state]);
  return {
    ref,
    onFocus: () => {
      focused.current = true;
    },
    // A blur while the element is taken out (engines differ on sending one) sends the focus
    // nowhere: that is the case carried over above, so only a blur to another element counts.
    onBlur: (event) => {
      focused.current = event.relatedTarget === null;
    },
  };
}
