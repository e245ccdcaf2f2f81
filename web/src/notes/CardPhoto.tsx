// The photo frame of a card note: shows the card's picture or an invitation to add one; a click
// picks an image file, and an image file dragged in from outside can be dropped on it.

import { useRef, useState } from "react";
import { imageFilesOf } from "../pictures/importPictures";
import { isFileDrag } from "../pictures/reorderDrag";
import { interfaceText } from "../text";

interface CardPhotoProps {
  /** A displayable URL of the card's picture, or null. */
  image: string | null;
  /** True for places: a wide frame and the world's texts. */
  wide: boolean;
  name: string;
  onPick: (file: File) => void;
}

export function CardPhoto({ image, wide, name, onPick }: CardPhotoProps) {
  const text = wide ? interfaceText.ui.world : interfaceText.ui.cast;
  const input = useRef<HTMLInputElement>(null);
  const [over, setOver] = useState(false);
  const action = image ? text.changePhoto : text.addPhoto;
  const classes = ["notes-photo", wide && "is-wide", !image && "is-empty", over && "is-over"].filter(Boolean).join(" ");

  return (
    <>
      <button
        type="button"
        className={classes}
        aria-label={`${action}: ${name}`}
        title={action}
        onClick={() => input.current?.click()}
        onDragOver={(event) => {
          if (!isFileDrag(event)) return;
          event.preventDefault();
          event.dataTransfer.dropEffect = "copy";
          setOver(true);
        }}
        onDragLeave={() => setOver(false)}
        onDrop={(event) => {
          setOver(false);
          if (!isFileDrag(event)) return;
          event.preventDefault();
          const file = imageFilesOf(event.dataTransfer.files)[0];
          if (file) onPick(file);
        }}
      >
        {image ? <img src={image} alt="" draggable={false} /> : `+ ${text.addPhoto}`}
      </button>
      <input
        ref={input}
        type="file"
        accept="image/*"
        hidden
        onChange={(event) => {
          const file = event.target.files?.[0];
          event.target.value = "";
          if (file) onPick(file);
        }}
      />
    </>
  );
}
