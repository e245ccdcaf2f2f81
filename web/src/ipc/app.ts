// The program's own facts, asked of the shell.
import { invoke } from "./bridge";

/** The program's version text, e.g. "0.6.0". */
export function appVersion(): Promise<string> {
  return invoke<string>("plugin:app|version");
}
