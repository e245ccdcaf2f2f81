// Keeps the page and the native menu in the style shown: the previewed style on the start screen,
// the book's own elsewhere. The menu hears the style after every change of screen, null (its
// style items off) on the start screen.

import { useEffect } from "react";
import { applyNotebookStyle, setNotebookMenu } from "../style_sheet";
import type { ScreenId } from "./screens";

export function useShownStyle(screen: ScreenId, previewStyle: string, binderStyle: string): void {
  const shownStyle = screen === "start" ? previewStyle : binderStyle;
  useEffect(() => {
    applyNotebookStyle(shownStyle);
  }, [shownStyle]);

  useEffect(() => {
    setNotebookMenu(screen === "start" ? null : binderStyle).catch(() => undefined);
  }, [screen, binderStyle]);
}
