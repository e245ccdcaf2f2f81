// The mood board: the book's mood pictures as framed tiles in list order, put in order by
// dragging, each shown whole on a click and deleted through its card menu; new pictures come from
// the add tile's picker, from files dropped on the board and from image files pasted into the page.

import { useState, type KeyboardEvent } from "react";
import { boardNoteIndex, type MoodPicture } from "../book";
import { fillTemplate, interfaceText } from "../text";
import { useReorderDrag } from "./useReorderDrag";
import { AddTile, BoardDivider } from "./BoardTiles";
import { CardMenu } from "../widgets/CardMenu";
import { PictureViewer } from "./MoodPictureViewer";
import { usePictureDrop, usePicturePaste, usePicturePicker } from "./moodPictureInput";
import "../style_sheet/card.css";
import "../style_sheet/mood.css";

/** How many mood pictures the board shows; the divider follows the last of them. */
export const BOARD_PICTURES = 5;

interface MoodBoardProps {
  mood: readonly MoodPicture[];
  images: Readonly<Record<string, string>>;
  onAdd: (dataUrls: string[]) => void;
  onMove: (from: number, to: number) => void;
  onDelete: (id: string) => void;
}

export function MoodBoard({ mood, images, onAdd, onMove, onDelete }: MoodBoardProps) {
  const text = interfaceText.ui.mood;
  const [viewing, setViewing] = useState<string | null>(null);
  const { filesOver, dropProps } = usePictureDrop(onAdd);
  const { picker, open } = usePicturePicker(onAdd);
  usePicturePaste(onAdd);
  const divider = boardNoteIndex(mood, () => true, BOARD_PICTURES);
  const shown = mood.find((picture) => picture.id === viewing);
  const shownSrc = shown ? images[shown.image] : undefined;

  const { dragged, target, handlers } = useReorderDrag((from, to) => {
    if (from !== to) onMove(from, to);
  });

  const tile = (picture: MoodPicture, index: number) => {
    const n = index + 1;
    const src = images[picture.image];
    const classes = [
      "mood-tile",
      dragged === index && "is-dragging",
      dragged !== null && target === index && dragged !== index && "is-drop-target",
    ];
    return (
      <div
        key={picture.id}
        className={classes.filter(Boolean).join(" ")}
        role="button"
        tabIndex={0}
        data-focus-item=""
        aria-label={fillTemplate(text.view, { n })}
        {...handlers(index, true)}
        onClick={() => setViewing(picture.id)}
        onKeyDown={(event: KeyboardEvent) => {
          if (event.target !== event.currentTarget || (event.key !== "Enter" && event.key !== " ")) return;
          event.preventDefault();
          setViewing(picture.id);
        }}
      >
        {src && <img className="mood-tile-pic" src={src} alt={fillTemplate(text.picture, { n })} draggable={false} />}
        <CardMenu
          label={fillTemplate(text.menu.more, { n })}
          deleteLabel={text.menu.delete}
          confirmDeleteLabel={text.menu.confirmDelete}
          onDelete={() => onDelete(picture.id)}
        />
      </div>
    );
  };

  return (
    <div className={`mood-board${filesOver ? " is-files-over" : ""}`} {...dropProps}>
      <p className="mood-hint">{text.hint}</p>
      <div className="card-grid-scroll">
        <div className="mood-grid">
          {mood.map((picture, index) => [
            tile(picture, index),
            index === divider && <BoardDivider key="board-note" note={text.boardNote} />,
          ])}
          <AddTile label={text.add} className="mood-add" onClick={open} />
        </div>
      </div>
      {picker}
      {filesOver && (
        <div className="mood-drop-overlay" aria-hidden="true">
          {text.dropHere}
        </div>
      )}
      {shown && shownSrc && (
        <PictureViewer
          src={shownSrc}
          alt={fillTemplate(text.picture, { n: mood.indexOf(shown) + 1 })}
          label={text.closeView}
          onClose={() => setViewing(null)}
        />
      )}
    </div>
  );
}
