// The board's chips of people and places, and the empty slot that invites adding one.

import { textOf, trimSpace, type CastMember, type Place } from "../book";
import { interfaceText } from "../text";

interface ChipProps {
  card: CastMember | Place;
  image: string | null | undefined;
  onOpen: () => void;
  place: boolean;
}

function BoardChip({ card, image, onOpen, place }: ChipProps) {
  const name = trimSpace(textOf(card.name));
  return (
    <button
      type="button"
      className={`board-person${place ? " is-place" : ""}`}
      aria-label={name || interfaceText.ui.board.unnamed}
      onClick={onOpen}
    >
      {image ? (
        <span className="board-small-frame">
          <img src={image} alt="" draggable={false} />
        </span>
      ) : (
        <span className="board-person-empty" aria-hidden="true">
          ?
        </span>
      )}
      {name !== "" && <span className="board-name">{name}</span>}
    </button>
  );
}

export function BoardPerson({ member, image, onOpen }: { member: CastMember; image: string | null | undefined; onOpen: () => void }) {
  return <BoardChip card={member} image={image} onOpen={onOpen} place={false} />;
}

export function BoardPlace({ place, image, onOpen }: { place: Place; image: string | null | undefined; onOpen: () => void }) {
  return <BoardChip card={place} image={image} onOpen={onOpen} place />;
}

export function EmptySlot({ label, onClick, className = "" }: { label: string; onClick: () => void; className?: string }) {
  return (
    <button type="button" className={`board-empty ${className}`.trim()} data-tip={label} onClick={onClick}>
      <span aria-hidden="true">+</span>
      <span className="sr-only">{label}</span>
    </button>
  );
}
