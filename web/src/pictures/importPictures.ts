// The one import every picture passes through (picked, dropped or pasted): decode, scale down to
// at most 1,600 px on the longer side, encode again as WebP (PNG where WebP fails) into a data
// URL. Pictures that cannot be decoded, or whose header gives no size within the pixel budget,
// are left out and reported once per batch.

import { decodePicture, drawPicture, encodeCanvas } from "./pictureCodec";
import { pictureSizeOf, withinPixelBudget } from "./pictureHeader";
import { fittedPictureSize } from "./pictureSize";
import { importInWorker, workersAvailable } from "./workerPool";

type TroubleListener = () => void;
const troubleListeners = new Set<TroubleListener>();

// Counts the calls of `abandonPictureImports`: a batch started under an older count is given up.
let importRound = 0;

// Gives up every import under way: their pictures and their failures reach no caller (each such
// batch comes back empty and untold). The book controller calls it whenever another notebook, or
// none, takes the open one's place, since an import belongs to the notebook it was started in.
export function abandonPictureImports(): void {
  importRound += 1;
}

// Calls `listener` whenever a batch of imports lost at least one picture; returns its removal.
export function onPictureTrouble(listener: TroubleListener): () => void {
  troubleListeners.add(listener);
  return () => {
    troubleListeners.delete(listener);
  };
}

// Where a picture's header states its size: the start of the file, read alone so a batch of large
// photos is not held whole just to be sized; the whole file only when the start does not tell
// (a JPEG with long metadata, a HEIF whose boxes come late).
const HEADER_BYTES = 256 * 1024;

async function sizeWithinBudget(file: Blob): Promise<boolean> {
  const head = new Uint8Array(await file.slice(0, HEADER_BYTES).arrayBuffer());
  if (file.size <= HEADER_BYTES || pictureSizeOf(head) !== null) return withinPixelBudget(head);
  return withinPixelBudget(new Uint8Array(await file.arrayBuffer()));
}

// One file → a data URL; fails when the file cannot be decoded as a picture, and, before any
// decoding, when its header gives no size or one over the pixel budget (a picture is decoded
// whole). The work is done in a picture worker when the engine allows, so the page keeps drawing;
// where the worker cannot (no OffscreenCanvas, a kind only an image element decodes, a failed
// worker) the page does it.
export async function importPicture(file: Blob): Promise<string> {
  if (!(await sizeWithinBudget(file))) {
    throw new Error("the picture has no size within the pixel budget");
  }
  if (workersAvailable()) {
    try {
      return await importInWorker(file);
    } catch {
      // Tried again below on the main thread.
    }
  }
  return importOnMainThread(file);
}

async function importOnMainThread(file: Blob): Promise<string> {
  const picture = await decodePicture(file);
  let canvas: HTMLCanvasElement;
  try {
    const size = fittedPictureSize(picture.width, picture.height);
    canvas = drawPicture(picture, size.width, size.height);
  } finally {
    picture.close();
  }
  return encodeCanvas(canvas);
}

// Imports all files at once; returns the data URLs of those that succeeded, in file order, and
// tells the trouble listeners once when any failed. A batch given up while it ran returns none.
export async function importPictures(files: readonly Blob[]): Promise<string[]> {
  const round = importRound;
  const results = await Promise.allSettled(files.map((file) => importPicture(file)));
  if (round !== importRound) return [];
  const kept = results.flatMap((result) => (result.status === "fulfilled" ? [result.value] : []));
  if (kept.length < files.length) {
    for (const listener of [...troubleListeners]) listener();
  }
  return kept;
}

// The files of a list whose MIME type begins with "image/" (none given: none back).
export function imageFilesOf(files: ArrayLike<File> | null | undefined): File[] {
  if (!files) return [];
  return Array.from(files).filter((file) => file.type.startsWith("image/"));
}
