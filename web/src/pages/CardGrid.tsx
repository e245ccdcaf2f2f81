// The grid of cards on the cast and world pages: one tile per card in list order, reordered by
// dragging, with the board divider after the fourth card that counts for the board, the add
// tile and the footer note. Each tile carries a CardMenu to delete its card. A tile shows its
// card's name and role as they are typed (see `liveText`), before the book has them.
//
// Props (the handlers and labels stable, so that only the tiles whose card changed are drawn again):
//   items       the cards in list order ({id, name, role, image, position})
//   labels      CardGridLabels (ui.cast with add = addSomeone, or ui.world)
//   wide        wide tiles (the world page's)
//   selectedId  the selected card's id or null
//   images      picture id → display URL
//   onSelect (id), onAdd (), onMove (from, to), onDelete (id)

import { memo, useMemo } from "react";
import { boardNoteIndex, hasNameOrPicture, textOf, trimSpace, type Card } from "../book";
import { cardFieldKey, useLiveText, useLiveValue } from "../book/liveText";
import { fillTemplate } from "../text";
import { AddTile, BoardDivider } from "./BoardTiles";
import { useReorderDrag, type ReorderEvents } from "./useReorderDrag";
import { CardMenu } from "../widgets/CardMenu";
import "../style_sheet/card.css";

export interface CardGridLabels {
  unnamed: string;
  add: string;
  boardNote: string;
  emptyList: string;
  footer: string;
  listEyebrow: string;
  menu: { more: string; delete: string; confirmDelete: string; unnamed: string; yes: string; no: string };
}

export interface CardGridProps {
  items: readonly Card[];
  labels: CardGridLabels;
  wide?: boolean;
  selectedId: string | null;
  images: Readonly<Record<string, string>>;
  onSelect: (id: string) => void;
  onAdd: () => void;
  onMove: (from: number, to: number) => void;
  onDelete: (id: string) => void;
}

/** How many cards count for the board; the divider follows the last of them. */
export const BOARD_CARDS = 4;

/** What a tile reports to its grid; made once per grid, so that a tile that did not change is not drawn again. */
interface TileEvents extends ReorderEvents {
  select(id: string): void;
  remove(id: string): void;
}

// A tile is given what it shows (its card's id, name and role as the book has them), not the
// card: an edit of the card that changes none of them (a place's description, a member's answers)
// leaves it as it is drawn.
interface CardTileProps {
  id: string;
  name: string;
  role: string;
  index: number;
  labels: CardGridLabels;
  wide: boolean;
  selected: boolean;
  picture: string | undefined;
  dragging: boolean;
  dropTarget: boolean;
  events: TileEvents;
}

const CardTile = memo(function CardTile({ id, index, labels, wide, selected, picture, dragging, dropTarget, events, ...book }: CardTileProps) {
  const name = trimSpace(useLiveText(cardFieldKey(id, "name"), true) ?? book.name);
  const sub = trimSpace(useLiveText(cardFieldKey(id, "role"), true) ?? book.role);
  const shownName = name || labels.unnamed;
  const classes = ["card-tile", wide && "is-wide", selected && "is-selected", dragging && "is-dragging", dropTarget && "is-drop-target"];
  return (
    <div
      className={classes.filter(Boolean).join(" ")}
      data-card={id}
      data-focus-item=""
      draggable
      onDragStart={(event) => events.dragStart(index, event)}
      onDragEnter={(event) => events.dragOver(index, event)}
      onDragOver={(event) => events.dragOver(index, event)}
      onDragLeave={(event) => events.dragLeave(index, event)}
      onDrop={(event) => events.drop(index, event)}
      onDragEnd={events.dragEnd}
    >
      {/* A new element for each name (a key per name): the engine tells assistive technology
          nothing of a name changed in place, so "Unnamed" would go on being read once named. */}
      <button
        key={`main ${shownName}`}
        type="button"
        className="card-tile-main"
        aria-current={selected ? "true" : undefined}
        onClick={() => events.select(id)}
      >
        {picture ? (
          <span className="card-tile-frame">
            <img src={picture} alt="" draggable={false} />
          </span>
        ) : (
          <span className="card-tile-empty" aria-hidden="true">
            ?
          </span>
        )}
        <span className={`card-tile-name${name ? "" : " is-placeholder"}`}>{shownName}</span>
        {sub !== "" && <span className="card-tile-role">{sub}</span>}
      </button>
      <CardMenu
        key={`menu ${shownName}`}
        label={fillTemplate(labels.menu.more, { name: shownName })}
        deleteLabel={labels.menu.delete}
        confirmQuestion={{
          text: fillTemplate(labels.menu.confirmDelete, { name: name || labels.menu.unnamed }),
          yes: labels.menu.yes,
          no: labels.menu.no,
        }}
        onDelete={() => events.remove(id)}
      />
    </div>
  );
});

/** Whether a name typed is blank; undefined while none is typed. */
const blankTyped = (text: string | undefined) => (text === undefined ? undefined : trimSpace(text) === "");

export function CardGrid({ items, labels, wide = false, selectedId, images, onSelect, onAdd, onMove, onDelete }: CardGridProps) {
  // Every drag over a tile is taken: a drop that is not one of the grid's own does nothing there.
  const { dragged, target, events: drag } = useReorderDrag(
    (from, to) => {
      if (from !== to) onMove(from, to);
    },
    { everyDrag: true },
  );
  // The selected card is the one whose name can be being typed: the divider follows whether it
  // has a name as typed (the rule of `hasNameOrPicture`), before the book has it.
  const typedBlank = useLiveValue(cardFieldKey(selectedId ?? "", "name"), blankTyped, true);
  const divider = boardNoteIndex(
    items,
    (card) => (card.id === selectedId && typedBlank !== undefined ? !typedBlank || typeof card.image === "string" : hasNameOrPicture(card)),
    BOARD_CARDS,
  );
  const events = useMemo<TileEvents>(() => ({ ...drag, select: onSelect, remove: onDelete }), [drag, onSelect, onDelete]);

  return (
    <div className="card-list">
      {labels.listEyebrow !== "" && <p className="eyebrow card-list-eyebrow">{labels.listEyebrow}</p>}
      <div className="card-grid-scroll">
        <div className={`card-grid${wide ? " is-wide" : ""}`}>
          {items.map((card, index) => [
            <CardTile
              key={card.id}
              id={card.id}
              name={textOf(card.name)}
              role={textOf(card.role)}
              index={index}
              labels={labels}
              wide={wide}
              selected={card.id === selectedId}
              picture={card.image ? images[card.image] : undefined}
              dragging={dragged === index}
              dropTarget={target === index && dragged !== null && dragged !== index}
              events={events}
            />,
            index === divider && <BoardDivider key="board-note" note={labels.boardNote} />,
          ])}
          <AddTile label={labels.add} className={wide ? "is-wide" : ""} onClick={onAdd} />
        </div>
        {items.length === 0 && <p className="card-empty">{labels.emptyList}</p>}
      </div>
      <p className="card-footer-note">{labels.footer}</p>
    </div>
  );
}
