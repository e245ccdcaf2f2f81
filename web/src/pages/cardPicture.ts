// A card's picture from a picked or dropped file: imported through the one picture import, stored
// under a new picture id by the App; null when the file could not be imported (the App has
// already shown the picture-trouble notice).

import type { NotebookSession } from "../book/session";

export async function importCardPicture(session: NotebookSession, file: File, store: (dataUrl: string) => string): Promise<string | null> {
  const [dataUrl] = await session.importPictures([file]);
  return dataUrl === undefined ? null : store(dataUrl);
}
