// Page 3 of the notebook: the places as a grid of wide cards on the right page and the selected
// place's details on the left.

import type { Place } from "../book";
import { interfaceText } from "../text";
import { CardGrid } from "./CardGrid";
import { importCardPicture } from "./cardPicture";
import { roleSubline, type CardPageProps } from "./CastPage";
import { InsidePages } from "../widgets/InsidePages";
import { PlaceDetail, type PlaceFields } from "./PlaceDetail";

export interface WorldPageProps extends CardPageProps<PlaceFields> {
  world: readonly Place[];
}

export function WorldPage({ world, selectedId, images, onSelect, onAdd, onChange, onAddImage, onMove, onDelete, onTab, builtPages, onDone }: WorldPageProps) {
  const ui = interfaceText.ui.world;
  const page = interfaceText.world;
  const selected = world.find((place) => place.id === selectedId);

  const left = selected ? (
    <PlaceDetail
      key={selected.id}
      place={selected}
      example={ui.placeholders}
      image={selected.image ? images[selected.image] : null}
      onChange={(fields) => onChange(selected.id, fields)}
      onPickImage={(file) =>
        void importCardPicture(file, onAddImage).then((image) => {
          if (image !== null) onChange(selected.id, { image });
        })
      }
    />
  ) : (
    <>
      <p className="eyebrow">{page.eyebrow}</p>
      <h1 className="cast-prompt">{page.prompt}</h1>
    </>
  );

  return (
    <InsidePages
      className="world-screen"
      page={3}
      onTab={onTab}
      builtPages={builtPages}
      left={left}
      right={
        <CardGrid
          items={world}
          labels={ui}
          subline={roleSubline}
          wide
          selectedId={selectedId}
          images={images}
          onSelect={onSelect}
          onAdd={onAdd}
          onMove={onMove}
          onDelete={onDelete}
        />
      }
      back={{ label: interfaceText.ui.insidePages.pageNames[1] ?? "Cast", onClick: () => onTab(2) }}
      next={{ label: ui.next, onClick: onDone }}
    />
  );
}
