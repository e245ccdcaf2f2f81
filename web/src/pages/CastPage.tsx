// Page 2 of the notebook: the cast as a grid of cards on the right page and the selected member's
// details on the left.

import { textOf, trimSpace, type Card, type CastMember } from "../book";
import { interfaceText } from "../text";
import { CardGrid } from "./CardGrid";
import { CastDetail, type CastFields } from "./CastDetail";
import { importCardPicture } from "./cardPicture";
import { InsidePages } from "../widgets/InsidePages";

export interface CardPageProps<F> {
  selectedId: string | null;
  images: Readonly<Record<string, string>>;
  onSelect: (id: string) => void;
  onAdd: () => void;
  onChange: (id: string, fields: F) => void;
  onAddImage: (dataUrl: string) => string;
  onMove: (from: number, to: number) => void;
  onDelete: (id: string) => void;
  onTab: (page: number) => void;
  builtPages: readonly number[];
  onDone: () => void;
}

export interface CastPageProps extends CardPageProps<CastFields> {
  cast: readonly CastMember[];
}

/** The subline of a card tile: its trimmed role. */
export const roleSubline = (card: Card) => trimSpace(textOf(card.role));

const CAST_LABELS = { ...interfaceText.ui.cast, add: interfaceText.ui.cast.addSomeone };

export function CastPage({ cast, selectedId, images, onSelect, onAdd, onChange, onAddImage, onMove, onDelete, onTab, builtPages, onDone }: CastPageProps) {
  const ui = interfaceText.ui.cast;
  const page = interfaceText.cast;
  const selected = cast.find((member) => member.id === selectedId);

  const left = selected ? (
    <CastDetail
      key={selected.id}
      member={selected}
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
      className="cast-screen"
      page={2}
      onTab={onTab}
      builtPages={builtPages}
      left={left}
      right={
        <CardGrid
          items={cast}
          labels={CAST_LABELS}
          subline={roleSubline}
          selectedId={selectedId}
          images={images}
          onSelect={onSelect}
          onAdd={onAdd}
          onMove={onMove}
          onDelete={onDelete}
        />
      }
      back={{ label: interfaceText.ui.insidePages.pageNames[0] ?? "Story", onClick: () => onTab(1) }}
      next={{ label: ui.toWorld, onClick: onDone }}
    />
  );
}
