// What the top bar needs to know about where the user is, provided by the App to every screen.

import { createContext, useContext } from "react";

export type PlaceId = "closed" | "board" | "notebook";

export interface Places {
  // Whether the places navigation, the focus button and the header clock show.
  show: boolean;
  // The place marked as current.
  current: PlaceId;
  toNotebook: () => void;
  toBoard: () => void;
  toFocus: () => void;
}

const nothing = () => undefined;

export const PlacesContext = createContext<Places>({
  show: false,
  current: "notebook",
  toNotebook: nothing,
  toBoard: nothing,
  toFocus: nothing,
});

export function usePlaces(): Places {
  return useContext(PlacesContext);
}
