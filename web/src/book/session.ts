// What the page holds for the one notebook it shows, from the moment the book controller numbers
// that notebook until another (or none) takes its place: the edits its fields hold back, the text
// typed there that its book does not have yet, and the pictures being imported into it. The
// controller makes a session for each notebook and ends it when the notebook is left, so nothing
// held for one notebook reaches the next.
import { importPictures } from "../pictures/importPictures";
import { HeldEdits } from "./heldEdits";
import { LiveTexts } from "./liveText";

export interface NotebookSessionEvents {
  /** A change was typed and held back (see `HeldEdits.onTyping`). */
  onTyping?(): void;
  /** A batch of pictures imported into this notebook lost at least one picture. */
  onPictureTrouble?(): void;
}

export class NotebookSession {
  readonly held = new HeldEdits();
  readonly live = new LiveTexts();
  private ended = false;

  constructor(private readonly events: NotebookSessionEvents = {}) {
    const { onTyping } = events;
    if (onTyping) this.held.onTyping(onTyping);
  }

  /**
   * Imports the files as pictures of this notebook: the data URLs of those that could be read, in
   * file order; a batch that lost a picture is reported once. A batch still running when the
   * notebook is left comes back empty and untold: its pictures belong to the notebook left.
   */
  async importPictures(files: readonly Blob[]): Promise<string[]> {
    const kept = await importPictures(files);
    if (this.ended) return [];
    if (kept.length < files.length) this.events.onPictureTrouble?.();
    return kept;
  }

  /** The notebook is left: the edits still held are dropped, and imports under way give up. */
  end(): void {
    this.ended = true;
    this.held.end();
  }
}
