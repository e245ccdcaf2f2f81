// The screens of the interface and the fixed facts of the screen flow.

import { interfaceText } from "../text";
import type { DialogFilter } from "../ipc";
import type { PlaceId } from "../widgets/PlacesContext";

export type ScreenId = "start" | "fresh" | "vowlet" | "story" | "cast" | "world" | "mood" | "notes" | "board" | "focus";

export type PageScreen = "story" | "cast" | "world" | "mood" | "notes";

// The inside pages that are built (a tab of a page missing here is disabled).
export const BUILT_PAGES: readonly number[] = [1, 2, 3, 4, 5];

// Page number → screen.
export const PAGE_SCREENS: Readonly<Record<number, PageScreen>> = { 1: "story", 2: "cast", 3: "world", 4: "mood", 5: "notes" };

const PAGE_SCREEN_IDS: ReadonlySet<ScreenId> = new Set(Object.values(PAGE_SCREENS));

export function isPageScreen(screen: ScreenId): screen is PageScreen {
  return PAGE_SCREEN_IDS.has(screen);
}

// The one file-type filter of the notebook dialogs.
export const bookFileFilters: DialogFilter[] = [{ name: interfaceText.ui.files.bookKind, extensions: ["vesperline", "vowlet"] }];

// Whether the places navigation, the focus button and the header clock show on a screen.
export function placesShown(screen: ScreenId, vowletScreenSeen: boolean): boolean {
  return screen !== "start" && screen !== "vowlet" && screen !== "focus" && vowletScreenSeen;
}

// The place marked as current on a screen (the cover, screen "fresh", is the closed notebook).
export function currentPlace(screen: ScreenId): PlaceId {
  if (screen === "fresh") return "closed";
  if (screen === "board") return "board";
  return "notebook";
}
