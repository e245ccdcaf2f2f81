// The four notebook styles: which ids are valid and how a style is put on the page. How a style
// is mirrored in the native menu is `notebookMenu`.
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
