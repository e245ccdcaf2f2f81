// Display URLs for the book's pictures. Pages never show the stored data URLs themselves: each
// picture id gets an object URL made from its bytes, cached while its data URL is unchanged and
// released as soon as the id leaves the book's pictures. Only raster pictures are ever shown;
// a type that could carry script (SVG and the like) gets no display URL at all, and neither does a
// picture whose header gives no size within the pixel budget (it shows as missing, and stays in
// the book as it was).

import { useMemo } from "react";
import { withinPixelBudget } from "./pictureHeader";

// The picture types the interface shows.
const RASTER_TYPES = new Set([
  "image/webp",
  "image/png",
  "image/jpeg",
  "image/jpg",
  "image/gif",
  "image/avif",
  "image/bmp",
]);

export function isRasterType(mime: string): boolean {
  return RASTER_TYPES.has(mime.trim().toLowerCase());
}

export interface DataUrlBytes {
  mime: string;
  bytes: Uint8Array<ArrayBuffer>;
}

// A base64 data URL → its MIME type (possibly empty) and bytes; null for anything else.
export function dataUrlToBlob(text: string): DataUrlBytes | null {
  if (!text.startsWith("data:")) return null;
  const comma = text.indexOf(",");
  if (comma < 0) return null;
  const header = text.slice("data:".length, comma);
  if (!header.endsWith(";base64")) return null;
  let binary: string;
  try {
    binary = atob(text.slice(comma + 1));
  } catch {
    return null;
  }
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i += 1) bytes[i] = binary.charCodeAt(i);
  return { mime: header.slice(0, -";base64".length), bytes };
}

interface CacheEntry {
  dataUrl: string;
  url: string | null;
  decoded: HTMLImageElement | null;
}

// One cache for the whole page: picture id → what its display URL was made from.
const cache = new Map<string, CacheEntry>();

function release(entry: CacheEntry): void {
  if (entry.url?.startsWith("blob:")) URL.revokeObjectURL(entry.url);
}

// The bytes of a data URL written with percent-escapes (not base64); null when it has no comma.
function percentDecodedBytes(text: string): Uint8Array | null {
  const comma = text.indexOf(",");
  if (comma < 0) return null;
  const body = text.slice(comma + 1);
  const bytes: number[] = [];
  for (let i = 0; i < body.length; i += 1) {
    const hex = body[i] === "%" ? body.slice(i + 1, i + 3) : "";
    if (/^[0-9a-fA-F]{2}$/.test(hex)) {
      bytes.push(Number.parseInt(hex, 16));
      i += 2;
    } else {
      bytes.push(body.charCodeAt(i) & 0xff);
    }
  }
  return Uint8Array.from(bytes);
}

// A text that is not a base64 data URL is shown as it stands only when it is a data URL of a
// raster type within the pixel budget, or one of the page's own object URLs.
function shownAsWritten(text: string): string | null {
  if (text.startsWith("blob:")) return text;
  if (text.startsWith("data:")) {
    const end = text.search(/[;,]/);
    if (end <= 0 || !isRasterType(text.slice("data:".length, end))) return null;
    const bytes = percentDecodedBytes(text);
    return bytes && withinPixelBudget(bytes) ? text : null;
  }
  return null;
}

function decodeInAdvance(url: string): HTMLImageElement | null {
  if (typeof Image === "undefined") return null;
  const image = new Image();
  image.src = url;
  image.decode?.().catch(() => undefined);
  return image;
}

// The display URL of a picture id for its data URL, made once per (id, data URL); null when the
// picture must not be shown.
export function displayUrl(id: string, dataUrl: string): string | null {
  const cached = cache.get(id);
  if (cached) {
    if (cached.dataUrl === dataUrl) return cached.url;
    release(cached);
    cache.delete(id);
  }
  const parsed = dataUrlToBlob(dataUrl);
  if (!parsed) return shownAsWritten(dataUrl);
  if (!isRasterType(parsed.mime) || !withinPixelBudget(parsed.bytes)) {
    cache.set(id, { dataUrl, url: null, decoded: null });
    return null;
  }
  const url = URL.createObjectURL(new Blob([parsed.bytes], { type: parsed.mime }));
  cache.set(id, { dataUrl, url, decoded: decodeInAdvance(url) });
  return url;
}

// Releases the display URL of every cached id that is no longer a key of `images`.
export function releaseDisplayUrls(images: Readonly<Record<string, string>>): void {
  for (const [id, entry] of cache) {
    if (!Object.hasOwn(images, id)) {
      release(entry);
      cache.delete(id);
    }
  }
}

// Picture id → display URL for every showable picture of `images`; made anew only when the map
// itself is replaced.
export function displayImagesOf(images: Readonly<Record<string, string>>): Record<string, string> {
  releaseDisplayUrls(images);
  const shown: Record<string, string> = {};
  for (const [id, dataUrl] of Object.entries(images)) {
    const url = displayUrl(id, dataUrl);
    if (url !== null) shown[id] = url;
  }
  return shown;
}

export function useDisplayImages(images: Readonly<Record<string, string>>): Record<string, string> {
  return useMemo(() => displayImagesOf(images), [images]);
}
