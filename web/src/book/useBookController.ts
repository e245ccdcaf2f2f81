// The book controller as a React hook: App creates exactly one, hands it every new document, and
// calls its members from the start screen, the menu and the Record of Work.
import { useEffect, useMemo, useRef, useState } from "react";
import { BookController, type LeaveOptions, type Notice, type NoticeKind, type NoticeScope } from "./controller";
import type { BookDocument } from "./document";

export interface BookControllerApi {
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
 * The book controller for App's document. `setBook` receives the document of each notebook
 * created or opened. (The window's close request is the shell's leave guard's.)
 */
export function useBookController(
  book: BookDocument,
  setBook: (doc: BookDocument) => void,
): BookControllerApi {
  const [path, setPath] = useState<string | null>(null);
  const [notice, setNotice] = useState<Notice | null>(null);
  const setBookRef = useRef(setBook);
  setBookRef.current = setBook;

  const controllerRef = useRef<BookController | null>(null);
  if (controllerRef.current === null) {
    controllerRef.current = new BookController(book, {
      onPath: setPath,
      onNotice: setNotice,
      onDocument: (doc) => setBookRef.current(doc),
    });
  }
  const controller = controllerRef.current;

  useEffect(() => {
    controller.change(book);
  }, [controller, book]);

  useEffect(() => () => controller.dispose(), [controller]);

  const members = useMemo(
    () => ({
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

  return useMemo(() => ({ ...members, path, notice }), [members, path, notice]);
}
