// The program's own facts, asked of the shell.
import { invoke } from "./bridge";

/** The program's version text, e.g. "0.6.0". */
export function appVersion(): Promise<string> {
  return invoke<string>("plugin:app|version");
}

/** The query mark the shell puts on the document's address when it reloads it after the page's
 *  web process ended unexpectedly. */
export const RESTART_MARK = "restarted";

/**
 * True when this document was loaded again after the page's process ended unexpectedly. Takes the
 * mark off the address, so that only this start tells of it.
 */
export function takeRestartMark(): boolean {
  const url = new URL(window.location.href);
  if (!url.searchParams.has(RESTART_MARK)) return false;
  url.searchParams.delete(RESTART_MARK);
  window.history.replaceState(window.history.state, "", url.toString());
  return true;
}
