// The native menu's Notebook items mirror the style of the notebook shown.
import { setMenuStyle } from "../ipc/menu";
import { DEFAULT_STYLE, styleAttribute } from "./notebookStyle";

/**
 * Tells the host which style the menu's Notebook items show: null while no notebook is shown,
 * else the style's id (the default style for an unknown id). Completes when the host answered
 * (at once outside the program, which has no menu).
 */
export async function setNotebookMenu(style: string | null): Promise<void> {
  await setMenuStyle(style === null ? null : (styleAttribute(style) ?? DEFAULT_STYLE));
}
