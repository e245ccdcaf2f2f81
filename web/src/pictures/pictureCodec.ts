// Decoding picture files and encoding drawn pictures for the picture import. The web view's
// canvas cannot write WebP, so WebP comes from a WebAssembly encoder; the canvas's own encoding
// (PNG where it has no WebP) is the fallback. The data URL always names the type actually made.

import encodeWebp from "@jsquash/webp/encode";
import { WEBP_QUALITY } from "./workerMessages";

export { WEBP_QUALITY };

// A picture decoded from a file, ready to be drawn. `close` releases its pixels.
export interface DecodedPicture {
  width: number;
  height: number;
  source: CanvasImageSource;
  close(): void;
}

// Decodes a picture file; fails when the file is not a picture the web view can read.
export async function decodePicture(file: Blob): Promise<DecodedPicture> {
  if (typeof createImageBitmap === "function") {
    try {
      const bitmap = await createImageBitmap(file);
      return { width: bitmap.width, height: bitmap.height, source: bitmap, close: () => bitmap.close() };
    } catch {
      // Some kinds only decode through an image element; try that below.
    }
  }
  const url = URL.createObjectURL(file);
  try {
    const image = new Image();
    image.src = url;
    await image.decode();
    if (image.naturalWidth === 0 || image.naturalHeight === 0) throw new Error("empty picture");
    return { width: image.naturalWidth, height: image.naturalHeight, source: image, close: () => undefined };
  } finally {
    URL.revokeObjectURL(url);
  }
}

// Draws the picture at width × height on a fresh transparent canvas.
export function drawPicture(picture: DecodedPicture, width: number, height: number): HTMLCanvasElement {
  const canvas = document.createElement("canvas");
  canvas.width = width;
  canvas.height = height;
  const context = canvas.getContext("2d");
  if (!context) throw new Error("no 2d canvas");
  context.imageSmoothingEnabled = true;
  context.imageSmoothingQuality = "high";
  context.drawImage(picture.source, 0, 0, width, height);
  return canvas;
}

// Encodes the canvas as a WebP data URL at quality 0.86, or as whatever the canvas can write
// (PNG) when the WebP encoder fails.
export async function encodeCanvas(canvas: HTMLCanvasElement): Promise<string> {
  try {
    const context = canvas.getContext("2d");
    if (!context) throw new Error("no 2d canvas");
    const pixels = context.getImageData(0, 0, canvas.width, canvas.height);
    const webp = await encodeWebp(pixels, { quality: Math.round(WEBP_QUALITY * 100) });
    return await blobToDataUrl(new Blob([webp], { type: "image/webp" }));
  } catch {
    const blob = await new Promise<Blob | null>((resolve) => canvas.toBlob(resolve, "image/webp", WEBP_QUALITY));
    if (!blob) throw new Error("the picture could not be encoded");
    return blobToDataUrl(blob);
  }
}

// "data:{mime};base64,{bytes}" for a blob, in standard base64 with padding.
export function blobToDataUrl(blob: Blob): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(String(reader.result));
    reader.onerror = () => reject(reader.error ?? new Error("the picture could not be read"));
    reader.readAsDataURL(blob);
  });
}
