// The picture import off the page's main thread: one file in, decoded, scaled down, drawn on an
// OffscreenCanvas and encoded as WebP in this worker; the data URL (or a failure) goes back.
/// <reference lib="webworker" />
import encodeWebp from "@jsquash/webp/encode";
import { fittedPictureSize } from "./pictureSize";
import { WEBP_QUALITY, type WorkerReply, type WorkerRequest } from "./workerMessages";

async function importInWorker(file: Blob): Promise<string> {
  const bitmap = await createImageBitmap(file);
  let pixels: ImageData;
  try {
    const size = fittedPictureSize(bitmap.width, bitmap.height);
    const canvas = new OffscreenCanvas(size.width, size.height);
    const context = canvas.getContext("2d");
    if (!context) throw new Error("no 2d canvas");
    context.imageSmoothingEnabled = true;
    context.imageSmoothingQuality = "high";
    context.drawImage(bitmap, 0, 0, size.width, size.height);
    pixels = context.getImageData(0, 0, size.width, size.height);
  } finally {
    bitmap.close();
  }
  const webp = await encodeWebp(pixels, { quality: Math.round(WEBP_QUALITY * 100) });
  return new FileReaderSync().readAsDataURL(new Blob([webp], { type: "image/webp" }));
}

self.onmessage = (event: MessageEvent<WorkerRequest>) => {
  const { id, file } = event.data;
  importInWorker(file).then(
    (url) => self.postMessage({ id, url } satisfies WorkerReply),
    (error: unknown) => self.postMessage({ id, error: String(error) } satisfies WorkerReply),
  );
};
