// The four notebook styles: which ids are valid, how a style is put on the page, and how it is
// mirrored in the native menu's Notebook items.
import { invoke } from "../ipc/bridge";
import { interfaceText } from "../text/interfaceText";

/** The style of a new notebook (Black). */
export const DEFAULT_STYLE = "notebook";

/** The valid style ids: those of the start screen's swatches, in their order. */
export const STYLE_IDS: ReadonlySet<string> = new Set(interfaceText.ui.start.styles.map((s) => s.id));

/** True when the value is one of the notebook style ids. */
export function isStyleId(value: unknown): value is string {
  return typeof value === "string" && STYLE_IDS.has(value);
}

/**
 * The value of `data-notebook` for a style: the id when it is valid and not the default style,
 * else null (the default style is the root rule's and needs no attribute).
 */
export function styleAttribute(style: string | null | undefined): string | null {
  return isStyleId(style) && style !== DEFAULT_STYLE ? style : null;
}

/** Puts a style on the page's root element, or takes it off for the default and unknown ids. */
export function applyNotebookStyle(style: string | null | undefined): void {
  const root = document.documentElement;
  const value = styleAttribute(style);
  if (value === null) root.removeAttribute("data-notebook");
  else root.setAttribute("data-notebook", value);
}

/**
 * Tells the host which style the menu's Notebook items show: null while no notebook is shown,
 * else the style's id (the default style for an unknown id). Completes when the host answered.
 */
export async function setNotebookMenu(style: string | null): Promise<void> {
  await invoke("set_notebook_menu", { style: style === null ? null : (styleAttribute(style) ?? DEFAULT_STYLE) });
}
