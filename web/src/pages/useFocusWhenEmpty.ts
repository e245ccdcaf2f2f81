// Gives a field the keyboard focus whenever its text is empty: when it first shows, and when the
// text is cleared. Given no text (null), it never does.

import { useEffect, useRef } from "react";

export function useFocusWhenEmpty<T extends HTMLElement>(text: string | null) {
  const field = useRef<T>(null);
  const empty = text === "";
  useEffect(() => {
    if (empty) field.current?.focus({ preventScroll: true });
  }, [empty]);
  return field;
}
