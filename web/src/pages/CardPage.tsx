// Pages 2 and 3 of the notebook, the cast and the world: the kind's cards as a grid on the right
// page and the selected card's details on the left, or the page's prompt while none is selected.

import type { ComponentType } from "react";
import { useNotebookSession, type Card } from "../book";
import { interfaceText } from "../text";
import { InsidePages } from "../widgets/InsidePages";
import { CardGrid, type CardGridLabels, type CardGridProps } from "./CardGrid";
import { importCardPicture } from "./cardPicture";

/** A card page's inputs: those it hands its grid, and its own. */
export interface CardPageProps<F> extends Pick<CardGridProps, "selectedId" | "images" | "onSelect" | "onAdd" | "onMove" | "onDelete"> {
  onChange: (id: string, fields: F) => void;
  onAddImage: (dataUrl: string) => string;
  onTab: (page: number) => void;
  builtPages: readonly number[];
  onDone: () => void;
}

/** What the selected card's details are given. */
export interface CardDetailInput<C, F> {
  card: C;
  image: string | null | undefined;
  onChange: (fields: F) => void;
  onPickImage: (file: File) => unknown;
}

/** A kind of card page: where it stands in the notebook, its texts, and its details view. */
export interface CardPageKind<C, F> {
  className: string;
  /** Its page number, and the one its back button goes to. */
  page: number;
  /** The eyebrow and prompt shown while no card is selected. */
  prompt: { eyebrow: string; prompt: string };
  labels: CardGridLabels;
  /** The label of the next button. */
  next: string;
  wide: boolean;
  /** The details of the selected card, drawn afresh for each card. */
  Detail: ComponentType<CardDetailInput<C, F>>;
}

interface Props<C, F> extends CardPageProps<F> {
  kind: CardPageKind<C, F>;
  cards: readonly C[];
}

export function CardPage<C extends Card, F extends { image?: string | null }>({
  kind,
  cards,
  selectedId,
  images,
  onSelect,
  onAdd,
  onChange,
  onAddImage,
  onMove,
  onDelete,
  onTab,
  builtPages,
  onDone,
}: Props<C, F>) {
  const session = useNotebookSession();
  const selected = cards.find((card) => card.id === selectedId);
  const back = kind.page - 1;

  const left = selected ? (
    <kind.Detail
      key={selected.id}
      card={selected}
      image={selected.image ? images[selected.image] : null}
      onChange={(fields) => onChange(selected.id, fields)}
      onPickImage={(file) =>
        importCardPicture(session, file, onAddImage).then((image) => {
          if (image !== null) onChange(selected.id, { image } as F);
        })
      }
    />
  ) : (
    <>
      <p className="eyebrow">{kind.prompt.eyebrow}</p>
      <h1 className="cast-prompt">{kind.prompt.prompt}</h1>
    </>
  );

  return (
    <InsidePages
      className={kind.className}
      page={kind.page}
      onTab={onTab}
      builtPages={builtPages}
      left={left}
      right={
        <CardGrid
          items={cards}
          labels={kind.labels}
          wide={kind.wide}
          selectedId={selectedId}
          images={images}
          onSelect={onSelect}
          onAdd={onAdd}
          onMove={onMove}
          onDelete={onDelete}
        />
      }
      back={{ label: interfaceText.ui.insidePages.pageNames[back - 1] ?? "", onClick: () => onTab(back) }}
      next={{ label: kind.next, onClick: onDone }}
    />
  );
}
