// The text of a failure as the interface shows it.

import { fillTemplate } from "../text/fillTemplate";

/** The text of what was thrown: an Error's message (the host's error text), else the value as text. */
export function errorText(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

/** A notice's text: the template with the failure's text as its {error}. */
export function failureText(template: string, error: unknown): string {
  return fillTemplate(template, { error: errorText(error) });
}
