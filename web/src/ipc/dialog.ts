// Native open and save dialogs, through the shell's dialog commands.
import { inNativeShell, invoke } from "./bridge";

export interface DialogFilter {
  name: string;
  extensions: string[];
}

export interface OpenDialogOptions {
  multiple?: boolean;
  filters?: DialogFilter[];
  defaultPath?: string;
}

export interface SaveDialogOptions {
  defaultPath?: string;
  filters?: DialogFilter[];
}

/** The chosen path, the chosen paths when `multiple`, or null when the dialog was cancelled. */
export function openDialog(options: OpenDialogOptions = {}): Promise<string | string[] | null> {
  return invoke<string | string[] | null>("plugin:dialog|open", {
    options: { multiple: options.multiple ?? false, filters: options.filters ?? [], defaultPath: options.defaultPath },
  });
}

/**
 * The chosen path, or null when the dialog was cancelled. Outside the program (a plain browser)
 * the page has no files and nothing is asked: it resolves "", which names no file.
 */
export async function saveDialog(options: SaveDialogOptions = {}): Promise<string | null> {
  if (!inNativeShell()) return "";
  return invoke<string | null>("plugin:dialog|save", {
    options: { defaultPath: options.defaultPath, filters: options.filters ?? [] },
  });
}
