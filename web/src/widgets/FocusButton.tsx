// The top bar's way into focus mode, shown only where the places are.

import { interfaceText } from "../text";
import { FocusIcon } from "./icons";
import { IconButton } from "./IconButton";
import { usePlaces } from "./PlacesContext";

export function FocusButton() {
  const places = usePlaces();
  if (!places.show) return null;
  return (
    <IconButton label={interfaceText.ui.places.focus} onClick={places.toFocus}>
      <FocusIcon />
    </IconButton>
  );
}
