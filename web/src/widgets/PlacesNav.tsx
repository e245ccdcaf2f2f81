// The two places of an open book, Notebook and Board, in the top bar.

import { interfaceText } from "../text";
import { usePlaces, type PlaceId } from "./PlacesContext";

export function PlacesNav() {
  const places = usePlaces();
  if (!places.show) return null;
  const texts = interfaceText.ui.places;
  const item = (place: PlaceId, label: string, go: () => void) => {
    const current = places.current === place;
    return (
      <button
        type="button"
        className={current ? "places-item is-current" : "places-item"}
        aria-current={current ? "page" : undefined}
        onClick={current ? undefined : go}
      >
        {label}
      </button>
    );
  };
  return (
    <nav className="places" aria-label={texts.label}>
      {item("notebook", texts.notebook, places.toNotebook)}
      {item("board", texts.board, places.toBoard)}
    </nav>
  );
}
