// The menu dispatch: what each menu item id (from the host's "menu" event or a Windows shortcut)
// asks of the App, decided from the id and the screen alone. `App` carries the actions out.

import { interfaceText } from "../text";
import type { ScreenId } from "./screens";

export type MenuAction =
  /** Close the notebook and show the start screen (its form makes the new notebook). */
  | { kind: "back-to-start" }
  /** The open dialog, then the notebook chosen. */
  | { kind: "open-file" }
  /** Finish saving and say "Saved". */
  | { kind: "save" }
  | { kind: "feedback" }
  /** Restyle the open notebook. */
  | { kind: "style"; style: string }
  /** Show Your Work for the open notebook. */
  | { kind: "show-your-work" }
  /** Show the open notebook's file in the file manager. */
  | { kind: "reveal" }
  | { kind: "notice"; text: string };

export interface MenuState {
  screen: ScreenId;
  /** Whether a notebook file is open. */
  bookOpen: boolean;
}

const STYLE_PREFIX = "look-";

/** The action of a menu item id; null for the ids that do nothing in this state. */
export function menuAction(id: string, { screen, bookOpen }: MenuState): MenuAction | null {
  switch (id) {
    case "new-notebook":
    case "your-notebooks":
      return { kind: "back-to-start" };
    case "open-notebook":
      return { kind: "open-file" };
    case "save":
      return { kind: "save" };
    case "send-feedback":
      return { kind: "feedback" };
    case "show-your-work":
      return bookOpen ? { kind: "show-your-work" } : { kind: "notice", text: interfaceText.ui.workRecord.noBook };
    case "show-in-finder":
      return bookOpen ? { kind: "reveal" } : null;
  }
  if (id.startsWith(STYLE_PREFIX)) return screen === "start" ? null : { kind: "style", style: id.slice(STYLE_PREFIX.length) };
  return null;
}

/**
 * The menu id a key press stands for on Windows, where the menu carries no accelerators; null
 * for every key the web view keeps.
 */
export function windowsShortcut(key: { key: string; ctrlKey: boolean; shiftKey: boolean; altKey: boolean; metaKey: boolean }): string | null {
  if (!key.ctrlKey || key.altKey || key.metaKey) return null;
  switch (key.key.toLowerCase()) {
    case "n":
      return key.shiftKey ? null : "new-notebook";
    case "o":
      return key.shiftKey ? "your-notebooks" : "open-notebook";
    case "s":
      return key.shiftKey ? null : "save";
    default:
      return null;
  }
}
