// The page-side owner of the open notebook: its path, the state last saved, the pictures the file
// holds and the notice line. Saves the document 800 ms after the last change, one save at a time,
// and creates, opens and closes notebooks through the host. `useBookController` wraps it for React.
import { inNativeShell } from "../ipc/bridge";
import { interfaceText } from "../text/interfaceText";
import { bookCommands } from "./bookCommands";
import { migrateBook, stripImages, type BookDocument } from "./document";
import { nowIso } from "./ids";
import { pasteCounter } from "./pasteCounter";
import { changedKeys, partTexts, referencedImageIds } from "./saveRequest";

/** Time from the last change to the autosave. */
export const AUTOSAVE_DELAY_MS = 800;
/** How long an info notice stays. */
export const INFO_NOTICE_MS = 1600;

export type NoticeKind = "error" | "info";

export interface Notice {
  text: string;
  kind: NoticeKind;
}

export interface BookControllerEvents {
  /** The open notebook's path changed (null: no notebook). */
  onPath(path: string | null): void;
  /** The notice changed (null: none). */
  onNotice(notice: Notice | null): void;
  /** The controller adopted a document (a notebook was created or opened): the App shows it. */
  onDocument(doc: BookDocument): void;
}

function messageOf(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

export class BookController {
  private path: string | null = null;
  private notice: Notice | null = null;
  private current: BookDocument;
  private savedParts: Map<string, string> | null = null;
  private storedImages = new Set<string>();
  private autosaveTimer: ReturnType<typeof setTimeout> | null = null;
  private noticeTimer: ReturnType<typeof setTimeout> | null = null;
  private chain: Promise<unknown> = Promise.resolve();

  constructor(
    initial: BookDocument,
    private readonly events: BookControllerEvents,
  ) {
    this.current = initial;
  }

  get openPath(): string | null {
    return this.path;
  }

  get currentNotice(): Notice | null {
    return this.notice;
  }

  /** Takes the App's newest document; with a notebook open, restarts the autosave timer. */
  change(doc: BookDocument): void {
    this.current = doc;
    if (this.path === null) return;
    this.cancelAutosave();
    this.autosaveTimer = setTimeout(() => {
      this.autosaveTimer = null;
      void this.flush();
    }, AUTOSAVE_DELAY_MS);
  }

  /**
   * Cancels the autosave timer and runs a save after every save already queued. Resolves true when
   * everything reached the file (or there was nothing to send), false when the save failed (its
   * error notice is then showing).
   */
  flush(): Promise<boolean> {
    this.cancelAutosave();
    const save = this.chain
      .then(() => this.saveChanges())
      .catch((error: unknown) => {
        this.say(`Couldn't save: ${messageOf(error)}`, "error");
        return false;
      });
    this.chain = save;
    return save;
  }

  /** The Save command: with a notebook open, flush, then "Saved" unless an error is showing. */
  async saveNow(): Promise<void> {
    if (this.path === null) return;
    await this.flush();
    if (this.notice?.kind !== "error") this.say(interfaceText.ui.files.saved, "info");
  }

  /**
   * Makes a new notebook file from the document and adopts it; resolves false when the file was
   * not made. The open notebook's last changes are saved first; when that fails, nothing else
   * happens (its error notice shows) and the open notebook stays, edits and all.
   */
  async create(path: string, doc: BookDocument): Promise<boolean> {
    if (!(await this.flush())) return false;
    if (!inNativeShell()) {
      this.adopt(doc);
      return true;
    }
    const state = stripImages(doc);
    let finalPath: string;
    try {
      finalPath = await bookCommands.create(path, state);
    } catch (error) {
      this.say(`Couldn't make the book's file: ${messageOf(error)}`, "error");
      return false;
    }
    this.savedParts = partTexts(state);
    this.storedImages = new Set();
    this.adopt(doc);
    this.setPath(finalPath);
    return true;
  }

  /**
   * Opens a notebook file, migrates its document and adopts it; resolves null when it could not
   * be opened (the notebook open before stays open). As with `create`, a failed save of the open
   * notebook stops the switch.
   */
  async open(path: string): Promise<BookDocument | null> {
    if (!(await this.flush())) return null;
    let doc: BookDocument;
    try {
      const opened = await bookCommands.open(path);
      doc = migrateBook(opened.state, opened.images);
    } catch (error) {
      this.say(`Couldn't open that book: ${messageOf(error)}`, "error");
      return null;
    }
    this.savedParts = partTexts(stripImages(doc));
    this.storedImages = new Set(Object.keys(doc.images));
    this.adopt(doc);
    this.setPath(path);
    return doc;
  }

  /**
   * Saves, then forgets the notebook; resolves false, with the notebook still open and its save
   * error showing, when the save failed.
   */
  async close(): Promise<boolean> {
    if (!(await this.flush())) return false;
    this.setPath(null);
    this.savedParts = null;
    this.storedImages = new Set();
    return true;
  }

  /** Shows a notice in place of the current one; an info notice goes after 1,600 ms. */
  say(text: string, kind: NoticeKind = "error"): void {
    this.showNotice({ text, kind });
  }

  /** Removes the notice. */
  dismissNotice(): void {
    this.showNotice(null);
  }

  /** Stops the timers (the controller's owner is going away). */
  dispose(): void {
    this.cancelAutosave();
    if (this.noticeTimer !== null) clearTimeout(this.noticeTimer);
    this.noticeTimer = null;
  }

  private async saveChanges(): Promise<boolean> {
    const path = this.path;
    if (path === null) return true;
    const doc = this.current;
    const state = stripImages(doc);
    const parts = partTexts(state);
    const referenced = referencedImageIds(doc);
    const images = doc.images ?? {};
    const add: Record<string, string> = {};
    for (const id of referenced) {
      const url = images[id];
      if (!this.storedImages.has(id) && typeof url === "string") add[id] = url;
    }
    const referencedSet = new Set(referenced);
    const remove = [...this.storedImages].filter((id) => !referencedSet.has(id));
    const changes = changedKeys(this.savedParts, parts);
    if (changes.length === 0 && Object.keys(add).length === 0 && remove.length === 0) return true;

    const pasted = pasteCounter.pending();
    try {
      await bookCommands.save(path, {
        state: JSON.stringify(state),
        add_images: add,
        remove_images: remove,
        changes,
        pasted,
        at: nowIso(),
      });
    } catch (error) {
      this.say(`Couldn't save: ${messageOf(error)}`, "error");
      return false;
    }
    pasteCounter.saved(pasted);
    this.savedParts = parts;
    for (const id of Object.keys(add)) this.storedImages.add(id);
    for (const id of remove) this.storedImages.delete(id);
    return true;
  }

  private adopt(doc: BookDocument): void {
    this.current = doc;
    this.events.onDocument(doc);
  }

  private setPath(path: string | null): void {
    this.path = path;
    pasteCounter.reset();
    pasteCounter.listen();
    this.events.onPath(path);
  }

  private cancelAutosave(): void {
    if (this.autosaveTimer !== null) clearTimeout(this.autosaveTimer);
    this.autosaveTimer = null;
  }

  private showNotice(notice: Notice | null): void {
    if (this.noticeTimer !== null) clearTimeout(this.noticeTimer);
    this.noticeTimer = null;
    this.notice = notice;
    this.events.onNotice(notice);
    if (notice?.kind === "info") {
      this.noticeTimer = setTimeout(() => {
        this.noticeTimer = null;
        if (this.notice === notice) this.showNotice(null);
      }, INFO_NOTICE_MS);
    }
  }
}
