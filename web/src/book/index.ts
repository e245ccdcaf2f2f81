// The open book: its document model and the controller that creates, opens and saves it.
export * from "./document";
export * from "./cards";
export * from "./ids";
export * from "./stored";
export * from "./text";
export { bookCommands, BOOK_EXTENSION } from "./bookCommands";
export type { OpenedBook, PdfSaved, RecentBook, SaveRequest } from "./bookCommands";
export { errorText, failureText } from "./errorText";
export { localPrefs } from "./localPrefs";
export { changedKeys, referencedImageIds } from "./saveRequest";
export { AUTOSAVE_DELAY_MS, BookController, INFO_NOTICE_MS, type BookChange, type LeaveOptions } from "./controller";
export type { Notice, NoticeKind, NoticeScope } from "./notices";
export { NotebookSession } from "./session";
export { NotebookSessionContext, useNotebookSession } from "./sessionContext";
export { useBookController } from "./useBookController";
export type { BookControllerApi } from "./useBookController";
