// Delivers the menu item ids to a handler: the program's menu items chosen, and on Windows the File
// keys, which the native menu there does not carry. The handler is always called in its latest
// form.

import { useEffect } from "react";
import { listenToMenu } from "../ipc";
import { IS_WINDOWS } from "../text";
import { windowsShortcut } from "./menu";
import { useLatest } from "../widgets/useLatest";

export function useMenuEvents(handle: (id: string) => void): void {
  const latest = useLatest(handle);

  useEffect(() => listenToMenu((id) => latest.current(id), IS_WINDOWS ? windowsShortcut : null), [latest]);
}
