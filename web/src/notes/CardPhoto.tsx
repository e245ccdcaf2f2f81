// The photo frame of a card note: shows the card's picture or an invitation to add one; a click
// picks an image file, and an image file dragged in from outside can be dropped on it.

import { PhotoButton } from "../widgets/PhotoButton";
import { interfaceText } from "../text";

interface CardPhotoProps {
  /** A displayable URL of the card's picture, or null. */
  image: string | null;
  /** True for places: a wide frame and the world's texts. */
  wide: boolean;
  name: string;
  /** A picture picked or dropped; the frame is pending until what it answers has settled. */
  onPick: (file: File) => unknown;
}

export function CardPhoto({ image, wide, name, onPick }: CardPhotoProps) {
  const text = wide ? interfaceText.ui.world : interfaceText.ui.cast;
  return (
    <PhotoButton
      className={wide ? "notes-photo is-wide" : "notes-photo"}
      image={image}
      addText={text.addPhoto}
      changeText={text.changePhoto}
      name={name}
      empty={`+ ${text.addPhoto}`}
      onPick={onPick}
    />
  );
}
