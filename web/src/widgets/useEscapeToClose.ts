// Closing a dialog with Escape pressed anywhere in the document.
import { useEffect } from "react";
import { useLatest } from "./useLatest";

/** Calls the latest `onClose` whenever Escape is pressed, while the calling component is shown. */
export function useEscapeToClose(onClose: () => void): void {
  const latest = useLatest(onClose);
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key === "Escape") latest.current();
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, [latest]);
}
