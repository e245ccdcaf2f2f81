// Closing a pop-up while it is open: a mouse press outside its elements, or Escape, anywhere in
// the document.
import { useEffect, type RefObject } from "react";
import { useLatest } from "./useLatest";

export interface DismissOptions {
  /** Hear the press before the page's own handlers do, so that none of them can keep it from closing. */
  capture?: boolean;
}

/**
 * While `open`, calls the latest `onDismiss` with "press" for a mouse press outside every element
 * of `inside`, and with "escape" for Escape.
 */
export function useDismiss(
  open: boolean,
  inside: readonly RefObject<HTMLElement | null>[],
  onDismiss: (how: "press" | "escape") => void,
  { capture = false }: DismissOptions = {},
): void {
  const latest = useLatest({ inside, onDismiss });
  useEffect(() => {
    if (!open) return;
    const onPress = (event: MouseEvent) => {
      const target = event.target as Node | null;
      if (target && latest.current.inside.some((element) => element.current?.contains(target))) return;
      latest.current.onDismiss("press");
    };
    const onKey = (event: KeyboardEvent) => {
      if (event.key === "Escape") latest.current.onDismiss("escape");
    };
    document.addEventListener("mousedown", onPress, capture);
    document.addEventListener("keydown", onKey);
    return () => {
      document.removeEventListener("mousedown", onPress, capture);
      document.removeEventListener("keydown", onKey);
    };
  }, [open, capture, latest]);
}
