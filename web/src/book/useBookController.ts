// The book controller as a React hook: App creates exactly one, draws the document it holds, and
// calls its members from the start screen, the menu, the pages and the Record of Work.
import { useEffect, useMemo, useState } from "react";
import { BookController, type BookChange, type LeaveOptions, type Notice, type NoticeKind, type NoticeScope } from "./controller";
import type { BookDocument } from "./document";
import type { NotebookSession } from "./session";

export interface BookControllerApi {
  /** The newest document: the one to show. */
  book: BookDocument;
  /** The notebook edits go to now (see `BookController.notebook`). */
  notebook: number;
  /** What the page holds for that notebook (see `BookController.session`). */
  session: NotebookSession;
  /** An edit made in the notebook numbered `notebook`; one made in another changes nothing. */
  edit(notebook: number, change: BookChange): void;
  /** The open notebook's path; null while none is open. */
  path: string | null;
  /** The notice line to show; null when none. */
  notice: Notice | null;
  dismissNotice(): void;
  /** Shows a notice; one about the notebook (`scope`) goes when the notebook is left. */
  say(text: string, kind?: NoticeKind, scope?: NoticeScope): void;
  /** Makes a new notebook file from the document and adopts it; false when it was not made. */
  create(path: string, doc: BookDocument, options?: LeaveOptions): Promise<boolean>;
  /** Opens a notebook file and adopts its document; null when it could not be opened. */
  openPath(path: string, options?: LeaveOptions): Promise<BookDocument | null>;
  /** Saves now, after any save under way; true when everything reached the file. */
  flush(): Promise<boolean>;
  /** The Save command: flush, then the "Saved" notice unless an error is showing. */
  saveNow(): Promise<void>;
  /** Saves and forgets the notebook; false (notebook still open) when the save failed. */
  close(options?: LeaveOptions): Promise<boolean>;
  /** The error of the last save while it failed; null once a save succeeds. */
  saveError(): string | null;
}

/**
 * The book controller, holding `initial` until a notebook is created or opened. Every edit goes to
 * the controller as it is made; the hook draws again with the document that results. (The window's
 * close request is the shell's leave guard's.)
 */
export function useBookController(initial: () => BookDocument): BookControllerApi {
  const [path, setPath] = useState<string | null>(null);
  const [notice, setNotice] = useState<Notice | null>(null);
  const [book, setBook] = useState<BookDocument>(initial);
  const [shown, setShown] = useState<{ notebook: number; session: NotebookSession } | null>(null);

  const [controller] = useState(
    () =>
      new BookController(book, {
        onPath: setPath,
        onNotice: setNotice,
        onDocument: setBook,
        onNotebook: (notebook, session) => setShown({ notebook, session }),
      }),
  );

  useEffect(() => () => controller.dispose(), [controller]);

  const members = useMemo(
    () => ({
      edit: (shown: number, change: BookChange) => controller.edit(shown, change),
      dismissNotice: () => controller.dismissNotice(),
      say: (text: string, kind?: NoticeKind, scope?: NoticeScope) => controller.say(text, kind, scope),
      create: (p: string, doc: BookDocument, options?: LeaveOptions) => controller.create(p, doc, options),
      openPath: (p: string, options?: LeaveOptions) => controller.openPath(p, options),
      flush: () => controller.flush(),
      saveNow: () => controller.saveNow(),
      close: (options?: LeaveOptions) => controller.close(options),
      saveError: () => controller.saveError,
    }),
    [controller],
  );

  const { notebook, session } = shown ?? { notebook: controller.notebook, session: controller.session };
  return useMemo(() => ({ ...members, book, notebook, session, path, notice }), [members, book, notebook, session, path, notice]);
}
