// One note shown as a toggle on the notes page: a head button with a chevron and the title that
// opens and closes it, for card notes the shared card menu that deletes it (asking first), and,
// while open, its content.

import type { ReactNode } from "react";
import { CardMenu, type ConfirmQuestion } from "../widgets/CardMenu";
import { fillTemplate, interfaceText } from "../text";
import type { Note } from "../book";

interface NoteToggleProps {
  note: Pick<Note, "id" | "open">;
  title: string;
  faded: boolean;
  onToggle: () => void;
  /** Present for card notes only: they can be deleted from their menu. */
  onDelete?: () => void;
  confirmQuestion?: ConfirmQuestion;
  children?: ReactNode;
}

export function NoteToggle({ note, title, faded, onToggle, onDelete, confirmQuestion, children }: NoteToggleProps) {
  const menu = interfaceText.ui.notes.menu;
  return (
    <div className={`notes-toggle${note.open ? " is-open" : ""}`} data-note={note.id} data-focus-item="">
      <div className="notes-toggle-row">
        <button type="button" className={`notes-toggle-head${faded ? " is-faded" : ""}`} aria-expanded={note.open} onClick={onToggle}>
          <svg
            width="14"
            height="14"
            viewBox="0 0 24 24"
            fill="none"
            stroke="currentColor"
            strokeWidth="2.5"
            strokeLinecap="round"
            strokeLinejoin="round"
            aria-hidden="true"
          >
            <path d={note.open ? "M6 9l6 6 6-6" : "M9 6l6 6-6 6"} />
          </svg>
          <span className="notes-toggle-title">{title}</span>
        </button>
        {onDelete && (
          <CardMenu
            className="notes-menu"
            label={fillTemplate(menu.more, { title })}
            deleteLabel={menu.delete}
            confirmQuestion={confirmQuestion}
            onDelete={onDelete}
          />
        )}
      </div>
      {note.open && <div className="notes-toggle-body">{children}</div>}
    </div>
  );
}
