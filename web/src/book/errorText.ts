// The text of a failure as the interface shows it.

/** The text of what was thrown: an Error's message (the host's error text), else the value as text. */
export function errorText(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}
