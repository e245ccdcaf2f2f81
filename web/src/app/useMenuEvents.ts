// Delivers the menu item ids to a handler: inside the native shell, the host's "menu" events, and
// on Windows the File keys, which the native menu there does not carry. The handler is always
// called in its latest form.

import { useEffect, useRef } from "react";
import { inNativeShell, listenUntilStopped } from "../ipc";
import { IS_WINDOWS } from "../text";
import { windowsShortcut } from "./menu";

export function useMenuEvents(handle: (id: string) => void): void {
  const latest = useRef(handle);
  latest.current = handle;

  useEffect(() => {
    if (!inNativeShell()) return;
    return listenUntilStopped<string>("menu", (id) => latest.current(String(id)));
  }, []);

  useEffect(() => {
    if (!inNativeShell() || !IS_WINDOWS) return;
    const onKey = (event: KeyboardEvent) => {
      const id = windowsShortcut(event);
      if (id === null) return;
      event.preventDefault();
      if (!event.repeat) latest.current(id);
    };
    window.addEventListener("keydown", onKey, true);
    return () => window.removeEventListener("keydown", onKey, true);
  }, []);
}
