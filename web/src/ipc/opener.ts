// The system opener: links in the user's handler, files shown in the file manager.
import { invoke } from "./bridge";

/** Opens an http, https, mailto or tel link with the system's handler. */
export async function openUrl(url: string): Promise<void> {
  await invoke("plugin:opener|open_url", { url });
}

/**
 * Shows a file in the file manager. The path goes both as `path` and as the one-element list
 * `paths`, so the shell's opener finds it under either name.
 */
export async function revealItemInDir(path: string): Promise<void> {
  await invoke("plugin:opener|reveal_item_in_dir", { path, paths: [path] });
}
