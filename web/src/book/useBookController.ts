// The book controller as a React hook: App creates exactly one, hands it every new document, and
// calls its members from the start screen, the menu and the Record of Work.
import { useEffect, useMemo, useRef, useState } from "react";
import { inNativeShell, listenUntilStopped } from "../ipc/bridge";
import { mainWindow } from "../ipc/window";
import { BookController, type Notice, type NoticeKind } from "./controller";
import type { BookDocument } from "./document";

export interface BookControllerApi {
  /** The open notebook's path; null while none is open. */
  path: string | null;
  /** The notice line to show; null when none. */
  notice: Notice | null;
  dismissNotice(): void;
  say(text: string, kind?: NoticeKind): void;
  /** Makes a new notebook file from the document and adopts it; false when it was not made. */
  create(path: string, doc: BookDocument): Promise<boolean>;
  /** Opens a notebook file and adopts its document; null when it could not be opened. */
  openPath(path: string): Promise<BookDocument | null>;
  /** Saves now, after any save under way; true when everything reached the file. */
  flush(): Promise<boolean>;
  /** The Save command: flush, then the "Saved" notice unless an error is showing. */
  saveNow(): Promise<void>;
  /** Saves and forgets the notebook; false (notebook still open) when the save failed. */
  close(): Promise<boolean>;
}

/**
 * The book controller for App's document. `setBook` receives the document of each notebook
 * created or opened. Inside the native shell the hook also answers the window's close request:
 * it saves, then closes the window; when that save fails the window stays open with the error
 * showing, and the next close request closes it whatever happens.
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

  useEffect(() => {
    if (!inNativeShell()) return;
    let closeRefused = false;
    return listenUntilStopped("close-requested", async () => {
      const saved = await controller.flush();
      if (saved || closeRefused) {
        await mainWindow.destroy().catch(() => undefined);
      } else {
        closeRefused = true;
      }
    });
  }, [controller]);

  const members = useMemo(
    () => ({
      dismissNotice: () => controller.dismissNotice(),
      say: (text: string, kind?: NoticeKind) => controller.say(text, kind),
      create: (p: string, doc: BookDocument) => controller.create(p, doc),
      openPath: (p: string) => controller.openPath(p),
      flush: () => controller.flush(),
      saveNow: () => controller.saveNow(),
      close: () => controller.close(),
    }),
    [controller],
  );

  return useMemo(() => ({ ...members, path, notice }), [members, path, notice]);
}
