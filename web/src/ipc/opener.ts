// The system opener: links in the user's handler, files shown in the file manager.
import { inNativeShell, invoke } from "./bridge";

/**
 * Writes the opener's own words about a target it could not open to the page's log (the web
 * inspector's console): the notices say it in plain words.
 */
export function logOpenerFailure(target: string, why: string): void {
  console.warn(`The system opener could not open ${target}: ${why}`);
}

/**
 * Opens an http, https, mailto or tel link with the system's handler; fails with the opener's
 * error text when the handler cannot be started. Inside the program a link never opens in a
 * window of its own; outside it (a plain browser) the link opens in a new browser window that gets
 * no hold on this page.
 */
export async function openUrl(url: string): Promise<void> {
  if (!inNativeShell()) {
    window.open(url, "_blank", "noopener,noreferrer");
    return;
  }
  await invoke("plugin:opener|open_url", { url });
}

/**
 * Shows a file in the file manager. The path goes both as `path` and as the one-element list
 * `paths`, so the shell's opener finds it under either name.
 */
export async function revealItemInDir(path: string): Promise<void> {
  await invoke("plugin:opener|reveal_item_in_dir", { path, paths: [path] });
}
