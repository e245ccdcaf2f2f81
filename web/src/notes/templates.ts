// The built-in outline templates: trees of toggles made from the text table, each stage titled
// and holding its question as the hint of an empty first line.

import { trimSpace } from "../book";
import { interfaceText, type OutlinePart } from "../text";
import { escapeHtml, toggleHtml } from "../book/notesModel";

export interface BuiltInTemplate {
  name: string;
  count: string;
  html: string;
}

/**
 * The note HTML of outline stages: one toggle per stage (open at the top level, closed below),
 * whose body is an empty line hinted with the stage's question, followed by its own stages.
 */
export function templateHtml(parts: readonly OutlinePart[], topLevel = true): string {
  return parts
    .map(([title, question, children]) => {
      const body = `<p data-hint="${escapeHtml(question)}"></p>${children ? templateHtml(children, false) : ""}`;
      return toggleHtml(title, body, topLevel);
    })
    .join("");
}

/** The four built-in templates in their order. */
export const BUILT_IN_TEMPLATES: readonly BuiltInTemplate[] = interfaceText.ui.notes.outline.builtIn.map(({ name, count, parts }) => ({
  name,
  count,
  html: templateHtml(parts),
}));

/** True when the HTML holds no text: nothing but white space once every tag is removed. */
export function isEmptyHtml(html: string): boolean {
  return trimSpace(html.replace(/<[^>]*>/g, "")) === "";
}
