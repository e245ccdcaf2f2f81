// Pieces that the card grids and the mood board share: the divider after the last tile the board
// shows, and the tile that adds a card or a picture; neither is drawn again while its inputs stay.

import { memo } from "react";

/** The line with the board's note, standing after the last tile the board shows. */
export const BoardDivider = memo(function BoardDivider({ note }: { note: string }) {
  return (
    <div className="card-board-note" role="separator">
      <span className="card-board-line" />
      <em>{note}</em>
      <span className="card-board-line" />
    </div>
  );
});

/** The "+" tile at the end of a grid; `className` adds to `card-add`. */
export const AddTile = memo(function AddTile({ label, className = "", onClick }: { label: string; className?: string; onClick: () => void }) {
  return (
    <button type="button" className={`card-add${className ? ` ${className}` : ""}`} onClick={onClick}>
      <svg width="26" height="26" viewBox="0 0 24 24" fill="none" stroke="currentColor" strokeWidth="2" strokeLinecap="round" aria-hidden="true">
        <path d="M12 5v14" />
        <path d="M5 12h14" />
      </svg>
      {label}
    </button>
  );
});
