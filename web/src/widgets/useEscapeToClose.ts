// Closing a dialog with Escape pressed anywhere in the document.
import { useEffect, useRef } from "react";

/** Calls the latest `onClose` whenever Escape is pressed, while the calling component is shown. */
export function useEscapeToClose(onClose: () => void): void {
  const latest = useRef(onClose);
  latest.current = onClose;
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key === "Escape") latest.current();
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, []);
}
