// The photo of a card on the cast and world pages: a button that opens the system file picker
// for one image (once at a time: until the picture is taken in, see `usePictureFiles`), and takes
// the first picture of files dropped on it from the desktop. The page
// sees the engine's own drop (without files) and then the shell's drop with the files: only a
// drop that brings image files is handled.

import { useState, type DragEvent, type ReactNode } from "react";
import { imageFilesOf } from "../pictures/importPictures";
import { isFileDrag } from "../pictures/reorderDrag";
import { usePictureFiles } from "./usePictureFiles";

export interface PhotoButtonProps {
  className: string;
  image: string | null | undefined;
  addText: string;
  changeText: string;
  /** The card's name, when the button's accessible name should carry it ("Add a photo: Ann"). */
  name?: string;
  /** What an empty frame shows; the cards' own invitation when not given. */
  empty?: ReactNode;
  /** A picture picked or dropped; the button is pending until what it answers has settled. */
  onPick: (file: File) => unknown;
}

export function PhotoButton({ className, image, addText, changeText, name, empty, onPick }: PhotoButtonProps) {
  const [over, setOver] = useState(false);
  const { picker, open } = usePictureFiles((files) => {
    const file = imageFilesOf(files)[0];
    return file && onPick(file);
  }, false);
  const label = image ? changeText : addText;

  const acceptFiles = (event: DragEvent) => {
    if (!isFileDrag(event)) return;
    event.preventDefault();
    if (event.dataTransfer) event.dataTransfer.dropEffect = "copy";
    setOver(true);
  };

  const onDrop = (event: DragEvent) => {
    const files = imageFilesOf(event.dataTransfer?.files);
    if (isFileDrag(event) || files.length > 0) event.preventDefault();
    setOver(false);
    const first = files[0];
    if (!first) return;
    event.stopPropagation();
    onPick(first);
  };

  const classes = [className, !image && "is-empty", over && "is-over"].filter(Boolean).join(" ");
  return (
    <>
      <button
        type="button"
        className={classes}
        aria-label={name === undefined ? label : `${label}: ${name}`}
        data-tip={label}
        onClick={open}
        onDragEnter={acceptFiles}
        onDragOver={acceptFiles}
        onDragLeave={() => setOver(false)}
        onDrop={onDrop}
      >
        {image ? <img src={image} alt="" draggable={false} /> : (empty ?? <span className="card-photo-add">+ {addText}</span>)}
      </button>
      {picker}
    </>
  );
}
