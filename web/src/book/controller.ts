// The page-side owner of the open notebook: its path, the state last saved and the pictures the
// file holds. Saves the document 800 ms after the last change, one save at a time, and creates,
// opens and closes notebooks through the host. What a save sends is composed in `saveRequest`,
// the notice line is `NoticeLine`; `useBookController` wraps the controller for React. What the
// page holds for the notebook shown lives in its `NotebookSession`, made here for each notebook.
import { interfaceText } from "../text/interfaceText";
import { bookCommands } from "./bookCommands";
import { migrateBook, stripImages, type BookDocument } from "./document";
import { nowIso } from "./ids";
import { freezeDeep } from "./immutable";
import { errorText, failureText } from "./errorText";
import { NoticeLine, type Notice, type NoticeKind, type NoticeScope } from "./notices";
import { PasteCounter } from "./pasteCounter";
import { composeSave, partTexts, type PartTexts } from "./saveRequest";
import { NotebookSession } from "./session";

export { INFO_NOTICE_MS } from "./notices";
export type { Notice, NoticeKind, NoticeScope } from "./notices";

/** Time from the last change to the autosave. */
export const AUTOSAVE_DELAY_MS = 800;

/** A change of the book: a whole document, or a function of the current one. */
export type BookChange = BookDocument | ((current: BookDocument) => BookDocument);

export interface BookControllerEvents {
  /** The open notebook's path changed (null: no notebook). */
  onPath(path: string | null): void;
  /** The notice changed (null: none). */
  onNotice(notice: Notice | null): void;
  /** The document changed (an edit, or a notebook created or opened): the App shows it. */
  onDocument(doc: BookDocument): void;
  /**
   * Another notebook (or none) is now the one edits go to, with its session: see
   * `BookController.notebook` and `BookController.session`.
   */
  onNotebook(notebook: number, session: NotebookSession): void;
}

/** How an action that leaves the open notebook treats its last changes. */
export interface LeaveOptions {
  /**
   * The user chose to leave although the last save failed: the changes not yet saved are given
   * up instead of stopping the action.
   */
  discardUnsaved?: boolean;
}

export class BookController {
  private filePath: string | null = null;
  private shown = 0;
  private current: BookDocument;
  private savedParts: PartTexts | null = null;
  private storedImages = new Set<string>();
  private autosaveTimer: ReturnType<typeof setTimeout> | null = null;
  private chain: Promise<unknown> = Promise.resolve();
  private readonly notices: NoticeLine;
  /** The error of the last save while it failed, and the notice that told of it. */
  private failedSave: { error: string } | null = null;
  private shownSession: NotebookSession;
  /** The characters pasted and not yet saved, counted anew for each notebook file. */
  readonly pastes = new PasteCounter();
  /** Whether typing held back restarts the autosave: until the controller's owner goes away. */
  private hearingTyping = true;

  constructor(
    initial: BookDocument,
    private readonly events: BookControllerEvents,
  ) {
    this.current = freezeDeep(initial);
    this.notices = new NoticeLine((notice) => events.onNotice(notice));
    this.shownSession = this.newSession();
  }

  /** The open notebook's path; null while none is open. */
  get path(): string | null {
    return this.filePath;
  }

  /** The notice showing; null when none. */
  get notice(): Notice | null {
    return this.notices.notice;
  }

  /** The error text of the last save when it failed; null once a save succeeds. */
  get saveError(): string | null {
    return this.failedSave?.error ?? null;
  }

  /**
   * The notebook that edits go to: a new number, within this page, for every notebook created or
   * opened and for closing one. Whatever edits the book is made for one notebook and carries its
   * number (see `edit`).
   */
  get notebook(): number {
    return this.shown;
  }

  /** What the page holds for the notebook that edits go to; a new one with every number. */
  get session(): NotebookSession {
    return this.shownSession;
  }

  /** The newest document: every edit so far, and what the next save reads. */
  get document(): BookDocument {
    return this.current;
  }

  /**
   * An edit of the book, made in the notebook numbered `notebook`. It applies to the newest
   * document at once, so that whatever reads the book next (a save among them) has it, and the
   * App is handed the result; with a notebook open the autosave timer starts again. An edit made
   * in another notebook than the one edits go to now (it was left since) changes nothing: it
   * never reaches a notebook it was not made in. An edit that throws leaves the book as it was and
   * says so; one that gives back the same document is no change.
   */
  edit(notebook: number, change: BookChange): void {
    if (notebook !== this.shown) return;
    let next: BookDocument;
    try {
      next = typeof change === "function" ? change(this.current) : change;
    } catch (error) {
      this.say(failureText(interfaceText.ui.files.editFailed, error), "error");
      return;
    }
    if (next === this.current) return;
    this.take(next);
    this.events.onDocument(this.current);
  }

  /**
   * Writes the edits the pages hold back into the book, cancels the autosave timer and runs a
   * save after every save already queued. Resolves true when everything reached the file (or
   * there was nothing to send), false when the save failed (its error notice is then showing).
   */
  flush(): Promise<boolean> {
    // What a page holds back comes in first: each held edit reaches `edit` at once.
    this.shownSession.held.writeAll();
    this.cancelAutosave();
    const save = this.chain
      .then(() => this.saveChanges())
      .catch((error: unknown) => this.saveFailed(error));
    this.chain = save;
    return save;
  }

  /** The Save command: with a notebook open, flush, then "Saved" unless an error is showing. */
  async saveNow(): Promise<void> {
    if (this.filePath === null) return;
    await this.flush();
    if (this.notice?.kind !== "error") this.say(interfaceText.ui.files.saved, "info");
  }

  /**
   * Makes a new notebook file from the document and adopts it; resolves false when the file was
   * not made. The empty path names no file: the document is adopted and kept in the page alone (a
   * page outside the program, whose save dialog names no file). The open notebook's last changes are saved first; when that fails, nothing else
   * happens (its error notice shows) and the open notebook stays, edits and all, unless the
   * options give them up.
   */
  async create(path: string, doc: BookDocument, options: LeaveOptions = {}): Promise<boolean> {
    if (!(await this.settle(options))) return false;
    if (path === "") {
      this.adopt(doc);
      return true;
    }
    // Immutable before its parts' texts are written, so the next save can take them as they are.
    const state = stripImages(freezeDeep(doc));
    let finalPath: string;
    try {
      finalPath = await bookCommands.create(path, state);
    } catch (error) {
      this.say(failureText(interfaceText.ui.files.createFailed, error), "error");
      return false;
    }
    this.savedParts = partTexts(state);
    this.storedImages = new Set();
    this.setPath(finalPath);
    this.adopt(doc);
    return true;
  }

  /**
   * Opens a notebook file, migrates its document and adopts it; resolves null when it could not
   * be opened (the notebook open before stays open). As with `create`, a failed save of the open
   * notebook stops the switch unless the options give its changes up.
   */
  async openPath(path: string, options: LeaveOptions = {}): Promise<BookDocument | null> {
    if (!(await this.settle(options))) return null;
    let doc: BookDocument;
    try {
      const opened = await bookCommands.open(path);
      doc = freezeDeep(migrateBook(opened.state, opened.images));
    } catch (error) {
      this.say(failureText(interfaceText.ui.files.openFailed, error), "error");
      return null;
    }
    this.savedParts = partTexts(stripImages(doc));
    this.storedImages = new Set(Object.keys(doc.images));
    this.setPath(path);
    this.adopt(doc);
    return doc;
  }

  /**
   * Saves, then forgets the notebook; resolves false, with the notebook still open and its save
   * error showing, when the save failed (unless the options give the unsaved changes up).
   */
  async close(options: LeaveOptions = {}): Promise<boolean> {
    if (!(await this.settle(options))) return false;
    this.setPath(null);
    this.savedParts = null;
    this.storedImages = new Set();
    this.nextNotebook();
    return true;
  }

  /**
   * Shows a notice in place of the current one; an info notice goes after 1,600 ms, and one about
   * the notebook when the notebook is left.
   */
  say(text: string, kind: NoticeKind = "error", scope?: NoticeScope): void {
    this.notices.say(text, kind, scope);
  }

  /** Removes the notice. */
  dismissNotice(): void {
    this.notices.dismiss();
  }

  /** Stops the timers and the paste listener (the controller's owner is going away). */
  dispose(): void {
    this.hearingTyping = false;
    this.cancelAutosave();
    this.notices.dispose();
    this.pastes.stop();
  }

  private async saveChanges(): Promise<boolean> {
    const path = this.filePath;
    if (path === null) return true;
    const delta = composeSave(this.current, this.savedParts, this.storedImages);
    if (delta === null) {
      this.saveSucceeded();
      return true;
    }

    const pasted = this.pastes.pending();
    try {
      await bookCommands.save(path, {
        state: delta.pieces,
        add_images: delta.add,
        remove_images: delta.remove,
        changes: delta.changes,
        pasted,
        at: nowIso(),
      });
    } catch (error) {
      return this.saveFailed(error);
    }
    this.saveSucceeded();
    this.pastes.saved(pasted);
    this.savedParts = delta.parts;
    for (const id of Object.keys(delta.add)) this.storedImages.add(id);
    for (const id of delta.remove) this.storedImages.delete(id);
    return true;
  }

  /**
   * Before leaving the notebook: flush, or, when the user gave the unsaved changes up, only wait
   * for the save under way and take the notice of the failed save away (the user has read it).
   */
  private async settle({ discardUnsaved = false }: LeaveOptions): Promise<boolean> {
    if (!discardUnsaved) return this.flush();
    this.cancelAutosave();
    await this.chain;
    this.saveSucceeded();
    return true;
  }

  /**
   * Shows the failed save's notice and remembers its error; false, for the save's result. The
   * notice stands until a save goes through: a later notice shows it under its own.
   */
  private saveFailed(error: unknown): false {
    this.notices.sit();
    this.say(failureText(interfaceText.ui.files.saveFailed, error), "error");
    this.notices.stand();
    this.failedSave = { error: errorText(error) };
    return false;
  }

  /** A save went through: the failed save's notice goes, from the notice line and under others. */
  private saveSucceeded(): void {
    if (this.failedSave !== null) this.notices.sit();
    this.failedSave = null;
  }

  /** A notebook created or opened: its document is the one shown and edited from now on. */
  private adopt(doc: BookDocument): void {
    this.nextNotebook();
    this.take(doc);
    this.events.onDocument(doc);
  }

  /**
   * Edits made until now belong to a notebook that is left: from now on they change nothing, and
   * what its session held (edits held back, pictures being imported) is given up with it.
   */
  private nextNotebook(): void {
    this.shown += 1;
    this.shownSession.end();
    this.shownSession = this.newSession();
    this.events.onNotebook(this.shown, this.shownSession);
  }

  private newSession(): NotebookSession {
    return new NotebookSession({
      // A key a field holds back is a change when it is typed: the autosave counts from it.
      onTyping: () => {
        if (this.hearingTyping) this.restartAutosave();
      },
      onPictureTrouble: () => this.say(interfaceText.ui.files.pictureTrouble, "error"),
    });
  }

  /**
   * Takes the newest document; with a notebook open, the autosave timer starts again, unless the
   * document is a held edit written while the timer its key started still runs: that timer already
   * counts from the change.
   */
  private take(doc: BookDocument): void {
    this.current = freezeDeep(doc);
    if (this.shownSession.held.writingHeld && this.autosaveTimer !== null) return;
    this.restartAutosave();
  }

  /** With a notebook open, the autosave comes 800 ms from now. */
  private restartAutosave(): void {
    if (this.filePath === null) return;
    this.cancelAutosave();
    this.autosaveTimer = setTimeout(() => {
      this.autosaveTimer = null;
      void this.flush();
    }, AUTOSAVE_DELAY_MS);
  }

  /**
   * A new path (or none) starts a new count of pasted characters, and gives up the notice about
   * the notebook left: it belongs to the notebook it was shown in, which is no longer open.
   */
  private setPath(path: string | null): void {
    if (this.notices.notice?.scope === "notebook") this.notices.dismiss();
    this.filePath = path;
    this.pastes.reset();
    this.pastes.listen();
    this.events.onPath(path);
  }

  private cancelAutosave(): void {
    if (this.autosaveTimer !== null) clearTimeout(this.autosaveTimer);
    this.autosaveTimer = null;
  }
}
