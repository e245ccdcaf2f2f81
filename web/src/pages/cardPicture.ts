// A card's picture from a picked or dropped file: imported through the one picture import, stored
// under a new picture id by the App; null when the file could not be imported (the App has
// already shown the picture-trouble notice).

import { importPictures } from "../pictures/importPictures";

export async function importCardPicture(file: File, store: (dataUrl: string) => string): Promise<string | null> {
  const [dataUrl] = await importPictures([file]);
  return dataUrl === undefined ? null : store(dataUrl);
}
