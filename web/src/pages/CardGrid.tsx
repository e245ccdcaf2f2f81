// The grid of cards on the cast and world pages: one tile per card in list order, reordered by
// dragging, with the board divider after the fourth card that counts for the board, the add
// tile and the footer note. Each tile carries a CardMenu to delete its card.
//
// Props (stable):
//   items       the cards in list order ({id, name, role, image, position})
//   labels      CardGridLabels (ui.cast with add = addSomeone, or ui.world)
//   subline     (card) => text shown under the name (empty: none)
//   wide        wide tiles (the world page's)
//   selectedId  the selected card's id or null
//   images      picture id → display URL
//   onSelect (id), onAdd (), onMove (from, to), onDelete (id)

import { useEffect, useState, type DragEvent } from "react";
import { boardNoteIndex, hasNameOrPicture, textOf, trimSpace, type Card } from "../book";
import { endReorderDrag, startReorderDrag } from "../pictures/reorderDrag";
import { fillTemplate } from "../text";
import { AddTile, BoardDivider } from "./BoardTiles";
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
  subline: (card: Card) => string;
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

export function CardGrid({ items, labels, subline, wide = false, selectedId, images, onSelect, onAdd, onMove, onDelete }: CardGridProps) {
  const [dragged, setDragged] = useState<number | null>(null);
  const [target, setTarget] = useState<number | null>(null);
  const divider = boardNoteIndex(items, hasNameOrPicture, BOARD_CARDS);

  const clear = () => {
    setDragged(null);
    setTarget(null);
  };

  // A drag ends with its drop anywhere in the page too: WebKitGTK may never send "dragend".
  const dragging = dragged !== null;
  useEffect(() => {
    if (!dragging) return;
    const ended = () => {
      setDragged(null);
      setTarget(null);
    };
    window.addEventListener("drop", ended);
    window.addEventListener("dragend", ended);
    return () => {
      window.removeEventListener("drop", ended);
      window.removeEventListener("dragend", ended);
    };
  }, [dragging]);

  const tile = (card: Card, index: number) => {
    const name = trimSpace(textOf(card.name));
    const shownName = name || labels.unnamed;
    const picture = card.image ? images[card.image] : undefined;
    const sub = subline(card);
    const classes = [
      "card-tile",
      wide && "is-wide",
      card.id === selectedId && "is-selected",
      dragged === index && "is-dragging",
      target === index && dragged !== null && dragged !== index && "is-drop-target",
    ];
    const over = (event: DragEvent) => {
      event.preventDefault();
      if (target !== index) setTarget(index);
    };
    return (
      <div
        key={card.id}
        className={classes.filter(Boolean).join(" ")}
        data-card={card.id}
        draggable
        onDragStart={(event) => {
          setDragged(index);
          startReorderDrag(event);
        }}
        onDragEnter={over}
        onDragOver={over}
        onDragLeave={(event) => {
          if (event.currentTarget.contains(event.relatedTarget as Node | null)) return;
          setTarget((current) => (current === index ? null : current));
        }}
        onDrop={(event) => {
          event.preventDefault();
          if (dragged !== null && dragged !== index) onMove(dragged, index);
          clear();
        }}
        onDragEnd={() => {
          endReorderDrag();
          clear();
        }}
      >
        <button type="button" className="card-tile-main" onClick={() => onSelect(card.id)}>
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
          label={fillTemplate(labels.menu.more, { name: shownName })}
          deleteLabel={labels.menu.delete}
          confirmQuestion={{
            text: fillTemplate(labels.menu.confirmDelete, { name: name || labels.menu.unnamed }),
            yes: labels.menu.yes,
            no: labels.menu.no,
          }}
          onDelete={() => onDelete(card.id)}
        />
      </div>
    );
  };

  return (
    <div className="card-list">
      {labels.listEyebrow !== "" && <p className="eyebrow card-list-eyebrow">{labels.listEyebrow}</p>}
      <div className="card-grid-scroll">
        <div className={`card-grid${wide ? " is-wide" : ""}`}>
          {items.map((card, index) => [
            tile(card, index),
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
