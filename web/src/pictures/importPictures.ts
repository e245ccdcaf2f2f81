// The one import every picture passes through (picked, dropped or pasted): decode, scale down to
// at most 1,600 px on the longer side, encode again as WebP (PNG where WebP fails) into a data
// URL. Pictures that cannot be decoded, or whose header gives no size within the pixel budget,
// are left out (the notebook session that asked reports them once per batch).

import { decodePicture, drawPicture, encodeCanvas } from "./pictureCodec";
import { pictureSizeOf, withinPixelBudget } from "./pictureHeader";
import { fittedPictureSize } from "./pictureSize";
import { importInWorker, workersAvailable } from "./workerPool";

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

// Imports all files at once; returns the data URLs of those that succeeded, in file order (fewer
// than the files given when some could not be imported).
export async function importPictures(files: readonly Blob[]): Promise<string[]> {
  const results = await Promise.allSettled(files.map((file) => importPicture(file)));
  return results.flatMap((result) => (result.status === "fulfilled" ? [result.value] : []));
}

// The files of a list whose MIME type begins with "image/" (none given: none back).
export function imageFilesOf(files: ArrayLike<File> | null | undefined): File[] {
  if (!files) return [];
  return Array.from(files).filter((file) => file.type.startsWith("image/"));
}
