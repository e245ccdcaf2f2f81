// Show Your Work's run: the work record from the host, its summary, the PDF laid out, the save
// dialog, and the host writing the file and opening it. Loaded on demand the first time a Record
// of Work is made; it loads the summary and the layout in turn.

import { bookCommands, type BookDocument, type PdfSaved } from "../book";
import { appVersion, saveDialog } from "../ipc";
import { fillTemplate, interfaceText } from "../text";
import { markStep } from "./runSteps";
import type { WorkRecord } from "./workRecord";

const PDF_EXTENSION = ".pdf";

/** The proposed name of the Record of Work: "{title} · Record of Work · {date}", "/" and ":" as "-". */
export function recordFileName(title: string, date: string): string {
  const shown = title.trim() || "Untitled";
  return fillTemplate(interfaceText.ui.workRecord.fileName, { title: shown, date }).replace(/[/:]/g, "-");
}

/** The chosen path with ".pdf" added unless it already ends in it, in any case. */
export function withPdfExtension(path: string): string {
  return path.toLowerCase().endsWith(PDF_EXTENSION) ? path : `${path}${PDF_EXTENSION}`;
}

/** The proposed path: in the notebook's folder, or the bare name when the path names none. */
function besideNotebook(notebookPath: string, name: string): string {
  const slash = notebookPath.lastIndexOf("/");
  return slash < 0 ? name : `${notebookPath.slice(0, slash)}/${name}`;
}

function noteKinds(book: BookDocument): Map<string, string> {
  const kinds = new Map<string, string>();
  for (const note of Array.isArray(book.notes) ? book.notes : []) {
    if (note && typeof note.id === "string" && typeof note.kind === "string") kinds.set(note.id, note.kind);
  }
  return kinds;
}

/** A Record of Work written where the user chose: its path, and whether it was opened. */
export type RecordSaved = PdfSaved & { path: string };

/** Loads the summary and the layout, and has the layout's fonts read. */
export async function prepareShowYourWork(): Promise<void> {
  await import("./workRecord");
  const { prepareFonts } = await import("./workRecordPdf");
  await prepareFonts();
}

/**
 * Makes the Record of Work of the notebook at `path` and saves it where the user chooses.
 * Resolves with where it was written and whether it was opened, or null when the save dialog was
 * cancelled; rejects on any failure before the file is written. The PDF is made before the dialog
 * opens.
 */
export async function showYourWork(path: string, book: BookDocument, full: boolean): Promise<RecordSaved | null> {
  const { summarize, longDate } = await import("./workRecord");
  const { workRecordPdf, toBase64 } = await import("./workRecordPdf");
  markStep("loaded");

  // The program's version is asked for while the host reads the history.
  const versionReply = appVersion();
  versionReply.catch(() => undefined);
  const record = (await bookCommands.workRecord(path)) as WorkRecord;
  markStep("record");
  const summary = summarize(record, noteKinds(book));
  markStep("summary");
  const version = await versionReply;
  const title = typeof book.workingTitle === "string" ? book.workingTitle : "";
  const author = typeof book.author === "string" ? book.author : "";
  const pdf = await workRecordPdf(summary, title, author, version, full);
  markStep("pdf");

  const name = `${recordFileName(title, longDate(Date.now()))}${PDF_EXTENSION}`;
  const texts = interfaceText.ui.workRecord;
  const chosen = await saveDialog({
    defaultPath: besideNotebook(path, name),
    filters: [{ name: texts.kind, extensions: ["pdf"] }],
  });
  markStep("dialog");
  if (!chosen) return null;
  const target = withPdfExtension(chosen);
  const saved = await bookCommands.savePdf(target, toBase64(pdf));
  markStep("saved");
  return { ...saved, path: target };
}
