// App's handler of the Show Your Work dialog's button: checks that a notebook is open, saves what
// is pending, then runs Show Your Work (loaded on demand) and tells the user how it went.

import { failureText, type BookDocument, type NoticeKind, type NoticeScope } from "../book";
import { logOpenerFailure } from "../ipc";
import { fillTemplate, interfaceText } from "../text";
import { focusBackAfterDialog } from "../widgets/focusAfterDialog";
import { markStep } from "./runSteps";

export interface RecordOfWorkContext {
  /** The open notebook's path; null while none is open. */
  path: string | null;
  /** The book in memory. */
  book: BookDocument;
  closeDialog(): void;
  /** Saves what is pending; false when that save failed (its error notice is then showing). */
  flush(): Promise<boolean>;
  /** Shows a notice; one about the notebook (`scope`) goes when the notebook is left. */
  say(text: string, kind?: NoticeKind, scope?: NoticeScope): void;
  /** Where the focus goes after the save dialog when what had it before is gone (the screen's start). */
  focusInstead(): HTMLElement | null;
}

// While a record is made and saved the page shows it is busy (the progress pointer, and
// aria-busy for assistive technology), through attributes of the root element.
function markBusy(busy: boolean): void {
  const root = document.documentElement;
  if (busy) {
    root.setAttribute("data-busy", "record-of-work");
    root.setAttribute("aria-busy", "true");
  } else {
    root.removeAttribute("data-busy");
    root.removeAttribute("aria-busy");
  }
}

/**
 * Starts loading what a record needs (the run's code, and the fonts read by the font engine) while
 * the Show Your Work dialog is open, so that Make PDF finds it ready. A failure here is dropped:
 * the run loads again, and reports it.
 */
export function prepareRecordOfWork(): void {
  import("./showYourWork")
    .then(({ prepareShowYourWork }) => prepareShowYourWork())
    .catch(() => undefined);
}

/** Makes the Record of Work, the summary or (with `full`) the full record. Never rejects. */
export async function makeRecordOfWork(full: boolean, context: RecordOfWorkContext): Promise<void> {
  const texts = interfaceText.ui.workRecord;
  context.closeDialog();
  const path = context.path;
  if (!path) {
    context.say(texts.noBook, "info");
    return;
  }
  markBusy(true);
  markStep("begin");
  // Set once the dialog of Show Your Work has closed and given the focus back.
  let focusBack = () => {};
  try {
    // The pending save runs first, so that the history holds the latest changes. When it fails,
    // the record is made from the history as it stands, and the save's error notice stays
    // (the viewer shows the record; the notice, that the latest changes are not in the file).
    const savedAll = await context.flush();
    markStep("flushed");
    const { showYourWork } = await import("./showYourWork");
    focusBack = focusBackAfterDialog(context.focusInstead);
    const saved = await showYourWork(path, context.book, full);
    if (saved?.opened) {
      if (savedAll) context.say(texts.saved, "info");
    } else if (saved) {
      // Written, but the system found nothing to open it with: say where it is; the opener's own
      // words go to the log.
      logOpenerFailure(saved.path, saved.error);
      context.say(fillTemplate(texts.savedNotOpened, { path: saved.path }), "error", "notebook");
    }
  } catch (error) {
    context.say(failureText(texts.failed, error), "error", "notebook");
  } finally {
    markBusy(false);
    focusBack();
  }
}
