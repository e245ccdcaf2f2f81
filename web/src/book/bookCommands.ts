// Thin wrappers of the host's book commands: each calls one command with a JSON object of
// arguments and resolves with the reply, or fails with the host's error text.
import { invoke } from "../ipc/bridge";
import { invokeWithHeldText, type TextPieces } from "../ipc/heldText";
import type { BookImages, BookState } from "./document";
import { nowIso } from "./ids";
import { isRecord } from "./stored";

/** The notebook file's extension; the save dialog asks before replacing a file of that name. */
export const BOOK_EXTENSION = ".vesperline";

/** An entry of the recent list as the host lists it for the start screen. */
export interface RecentBook {
  path: string;
  openedAt: string;
  title: string;
  author: string;
}

/** The argument of `book_save`, members in this order. */
export interface SaveRequest {
  state: string;
  add_images: Record<string, string>;
  remove_images: string[];
  changes: string[];
  pasted: number;
  at: string;
}

/** An opened notebook: its stored document (parsed, not yet migrated) and its pictures. */
export interface OpenedBook {
  state: unknown;
  images: BookImages;
}

/** A PDF written by `save_pdf`: opened in the default viewer, or not, with the opener's failure. */
export type PdfSaved = { opened: true } | { opened: false; error: string };

function imagesOf(value: unknown): BookImages {
  if (!isRecord(value)) return {};
  return Object.fromEntries(Object.entries(value).filter(([, url]) => typeof url === "string")) as BookImages;
}

export const bookCommands = {
  /** The default notebooks folder. */
  defaultDir: () => invoke<string>("default_books_dir"),

  /** The recent notebooks, newest first. */
  recent: () => invoke<RecentBook[]>("recent_books"),

  /** The WIP number proposed for the next notebook. */
  nextWipNumber: () => invoke<number>("next_wip_number"),

  /**
   * Makes a notebook file from the state and resolves with its final path. `replace` is true only
   * for a path that already ends in the notebook extension: the save dialog asked the user about
   * exactly that file. For any other path the host may add the extension, and must then refuse to
   * replace a different file that already exists under the new name.
   */
  create: (path: string, state: BookState) =>
    invoke<string>("book_create", {
      path,
      state: JSON.stringify(state),
      at: nowIso(),
      replace: path.endsWith(BOOK_EXTENSION),
    }),

  /** Leaves the open notebook (the page goes back to its start): the host lets go of its file. */
  close: () => invoke<null>("book_close"),

  /** Opens a notebook file: its document parsed from the stored text, and its pictures. */
  open: async (path: string): Promise<OpenedBook> => {
    const reply = await invoke<unknown>("book_open", { path, at: nowIso() });
    if (!isRecord(reply) || typeof reply.state !== "string") throw new Error("the notebook file holds no book");
    return { state: JSON.parse(reply.state), images: imagesOf(reply.images) };
  },

  /** The notebook's writing history as the Record of Work reads it: its check, records and head. */
  workRecord: (path: string) => invoke<unknown>("book_work_record", { path }),

  /**
   * Writes a PDF (its bytes in base64) to the path and opens it in the default viewer. Resolves
   * once the file is written, telling whether it was opened (the host replies null when it was,
   * else `{opened: false, error}` with the system opener's text); rejects when it was not written.
   */
  savePdf: async (path: string, base64: string): Promise<PdfSaved> => {
    const reply = await invoke<unknown>("save_pdf", { path, base64 });
    if (isRecord(reply) && reply.opened === false) return { opened: false, error: String(reply.error) };
    return { opened: true };
  },

  /**
   * Saves a composed request into the notebook file. Its state is given in pieces and crosses
   * beside the other arguments: only the pieces changed since the last save go, and the host puts
   * the text together.
   */
  save: async (path: string, request: Omit<SaveRequest, "pasted" | "state"> & { pasted?: number; state: TextPieces }): Promise<void> => {
    const { state, add_images, remove_images, changes, pasted = 0, at } = request;
    const rest = { add_images, remove_images, changes, pasted, at };
    await invokeWithHeldText("book_save", { path, request: rest }, state, (text) => ({ path, request: { state: text, ...rest } }));
  },
};
